/*
 * Suggests a near name by measuring a case-insensitive optimal string alignment distance to each
 * candidate and keeping the closest within an allowance scaled by length.
 */
#include "core/name_suggestion.h"

#include <algorithm>
#include <cctype>

namespace vanu {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from one name to the other, case ignored: an insertion, a deletion,
// a change or a swap of two neighbours counts one (optimal string alignment).
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // A swap of neighbours counts once: "Cdoe" to "Code" scores 1, not 2 changes.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string DidYouMean(const std::string& written, const std::vector<std::string>& candidates) {
  // A third of the written length, rounded down, never below 1: "Cod" allows 1 edit, "Position" (8
  // letters) allows 2.
  const size_t allowed = std::max<size_t>(1, written.size() / 3);
  const std::string* best = nullptr;
  // Starting one above the allowance makes the strict test reject anything farther; on a tie the
  // earlier candidate stays.
  size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    // Only an exact match is skipped; "code" against "Code" scores 0 and is suggested.
    if (candidate == written) continue;
    const size_t distance = EditDistance(written, candidate);
    if (distance < bestDistance) {
      best = &candidate;
      bestDistance = distance;
    }
  }
  return best ? " (did you mean '" + *best + "'?)" : "";
}

}  // namespace vanu
