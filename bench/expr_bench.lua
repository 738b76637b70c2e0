-- The programs of expr_bench.cpp written as a Lua programmer would: locals
-- for everything a loop touches, tables where the data lives in objects.
-- Runs under Lua 5.4 and LuaJIT alike. Usage: expr_bench.lua <program> <n>;
-- times the loop alone with os.clock() and prints nanoseconds per unit
-- (a pixel, a pass of the loop, a frame of 100 or 200 models, a vertex, a
-- sieve, a sort).
local program = arg[1]
local n = tonumber(arg[2]) or 1000000
local sin, cos, sqrt = math.sin, math.cos, math.sqrt
local programs = {}

function programs.pixel()
  local y, time = 0.5, 0.25
  local sum = 0.0
  for i = 0, n - 1 do
    local x = i * 0.001
    local r = sin(x * 12.5 + time) * 0.5 + 0.5
    local g
    if r < y then g = r * y else g = y - r end
    local b = x * y + 0.25
    sum = sum + r + g + b
  end
  return sum
end

function programs.loop()
  local x, s = 0.0, 0.0
  for _ = 1, n do
    x = x + 0.001
    if x > 1 then x = x - 1 end
    s = s + x * x * 0.5 - x * 0.25
  end
  return s
end

-- `count` models as records, moved and bounced a frame per unit.
local function update(count)
  local models = {}
  for k = 1, count do
    models[k] = { px = k * 0.1 - 5, py = k * 0.05, vx = k % 7 - 3, vy = 0.0 }
  end
  local dt = 1 / 60
  for _ = 1, n do
    for k = 1, #models do
      local m = models[k]
      local vx, vy = m.vx, m.vy - 9.8 * dt
      local px, py = m.px + vx * dt, m.py + vy * dt
      if py < 0 then
        py = -py
        vy = -vy * 0.8
      end
      if px > 10 or px < -10 then vx = -vx end
      m.px, m.py, m.vx, m.vy = px, py, vx, vy
    end
  end
  return models[1].px + models[count].py
end

function programs.update() return update(100) end
function programs.clones() return update(200) end

-- The primes to 100,000 by the sieve, counted; one sieve per unit.
function programs.sieve()
  local size = 100000
  local composite = {}
  local count = 0
  for _ = 1, n do
    for i = 1, size do composite[i] = 0 end
    local i = 2
    while i * i <= size do
      if composite[i] == 0 then
        for j = i * i, size, i do composite[j] = 1 end
      end
      i = i + 1
    end
    count = 0
    for k = 2, size do
      if composite[k] == 0 then count = count + 1 end
    end
  end
  return count
end

-- 100,000 numbers from a small generator, heapsorted; one sort per unit.
function programs.heapsort()
  local size = 100000
  local heap = {}
  local seed = 1
  for _ = 1, n do
    for i = 1, size do
      seed = (seed * 75 + 74) % 65537
      heap[i] = seed
    end
    local start, finish = math.floor(size / 2), size
    while finish > 1 do
      if start > 0 then
        start = start - 1
      else
        finish = finish - 1
        heap[1], heap[finish + 1] = heap[finish + 1], heap[1]
      end
      local root = start
      while root * 2 + 1 < finish do
        local child = root * 2 + 1
        if child + 1 < finish and heap[child + 1] < heap[child + 2] then child = child + 1 end
        if heap[root + 1] < heap[child + 1] then
          heap[root + 1], heap[child + 1] = heap[child + 1], heap[root + 1]
          root = child
        else
          break
        end
      end
    end
  end
  return heap[1] + heap[size]
end

function programs.vertex()
  local t = 0.5
  local vertices = {}
  for k = 1, 256 do
    vertices[k] = { x = (k % 16) * 0.125 - 1, y = 0.0, z = math.floor(k / 16) * 0.125 - 1, nx = 0.0, ny = 1.0, nz = 0.0 }
  end
  local count = #vertices
  for i = 0, n - 1 do
    local v = vertices[i % count + 1]
    local x, y, z = v.x, v.y, v.z
    local d = sqrt(x * x + z * z)
    local wave = sin(d * 6 - t) * 0.1
    v.y = y + wave
    local slope = cos(d * 6 - t) * 0.6
    v.nx, v.ny, v.nz = x * slope, 1.0, z * slope
  end
  return vertices[1].y + vertices[100].nx
end

local run = programs[program]
local start = os.clock()
local checksum = run()
local seconds = os.clock() - start
print(string.format("ns_per_iteration %.3f checksum %.6f", seconds / n * 1e9, checksum))
