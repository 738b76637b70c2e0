-- The per-pixel program of expr_bench.cpp written in Lua, timed with
-- os.clock() around the loop alone. Prints nanoseconds per iteration.
local n = tonumber(arg[1]) or 1000000
local sin = math.sin
local p = { x = 0.0, y = 0.5, time = 0.25, r = 0.0, g = 0.0, b = 0.0 }
local start = os.clock()
for i = 0, n - 1 do
  p.x = i * 0.001
  p.r = sin(p.x * 12.5 + p.time) * 0.5 + 0.5
  if p.r < p.y then
    p.g = p.r * p.y
  else
    p.g = p.y - p.r
  end
  p.b = p.x * p.y + 0.25
end
local seconds = os.clock() - start
print(string.format("ns_per_iteration %.3f checksum %.6f", seconds / n * 1e9, p.r + p.g + p.b))
