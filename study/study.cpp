// SPDX-License-Identifier: GPL-3.0-or-later
#include "study.h"

#include "scenariotext/fieldnames.h"
#include "scenariotext/intconv.h"
#include "scenariotext/lists.h"
#include "scenariotext/quotedtext.h"

namespace airduel {

// The result is the product of the value-list lengths, so lists of 2 and 3 values give 6 points.
// The explicit check is needed because an empty product would otherwise report one point for a
// study that varies nothing.
std::size_t Study::pointCount() const {
    if (vary.empty()) return 0;
    std::size_t n = 1;
    for (const VariedInput& v : vary) n *= v.values.size();
    return n;
}

// Treats the index as a mixed-radix number whose last digit belongs to the last varied input, so
// that input changes fastest. With lists of 2 and 3 values, index 4 gives 4 % 3 = 1 for the second
// input, then 4 / 3 = 1 for the first. An index past the last point wraps around, and each list
// must be non-empty because its length is the divisor.
std::vector<std::int32_t> Study::pointValues(std::size_t index) const {
    std::vector<std::int32_t> values(vary.size());
    for (std::size_t k = vary.size(); k-- > 0;) {
        const std::size_t n = vary[k].values.size();
        values[k] = vary[k].values[index % n];
        index /= n;
    }
    return values;
}

Scenario Study::pointScenario(std::size_t index) const {
    // Works on a copy, so the base scenario stays unchanged and inputs that are not varied keep
    // its values.
    Scenario s = base;
    const std::vector<std::int32_t> values = pointValues(index);
    for (std::size_t k = 0; k < vary.size(); ++k) s.field(vary[k].field) = values[k];
    return s;
}

// Both ends are inclusive when the step lands on them: 0 to 10 by 3 gives 10 / 3 + 1 = 4 values,
// ending at 9. Equal ends give one value whatever the sign of the step.
std::int64_t rangeCount(std::int32_t from, std::int32_t to, std::int32_t step) {
    if (step == 0) throw StudyError("the step is zero", StudyFault::ZeroStep);
    if (from > to && step > 0) throw StudyError("FROM is greater than TO with a positive step", StudyFault::StepAway);
    if (from < to && step < 0) throw StudyError("FROM is less than TO with a negative step", StudyFault::StepAway);
    // Widened before subtracting, since the distance between two 32-bit values may not fit in 32
    // bits.
    return (std::int64_t{to} - from) / step + 1;
}

std::vector<std::int32_t> rangeValues(std::int32_t from, std::int32_t to, std::int32_t step) {
    const std::int64_t n = rangeCount(from, to, step);
    // Checked before the reserve, so a huge range is refused without allocating for it.
    if (n > static_cast<std::int64_t>(kMaxStudyPoints))
        throw StudyError("more than " + std::to_string(kMaxStudyPoints) + " points (" + std::to_string(n) + ")",
                         StudyFault::TooManyPoints, static_cast<std::uint64_t>(n));
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(n));
    // The narrowing cast loses nothing: k stays below the count, so every value lies between the
    // two ends.
    for (std::int64_t k = 0; k < n; ++k) values.push_back(static_cast<std::int32_t>(from + k * step));
    return values;
}

namespace {

// Turns a conversion failure into a StudyError so that the handler in parseVary catches it and
// adds the full argument text.
std::int32_t number(std::string_view text) {
    try {
        return toInteger(text);
    } catch (const ConvertError& e) {
        throw StudyError(e.what());
    }
}

}  // namespace

VariedInput parseVary(std::string_view text) {
    const std::string quoted = "'" + quotedText(text) + "'";
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        throw StudyError(quoted + ": FIELD=FROM:TO[:STEP] or FIELD=V1,V2,... expected");
    const std::string_view name = text.substr(0, eq);
    const std::string_view valuesText = text.substr(eq + 1);
    VariedInput v;
    const std::optional<int> field = fieldIndex(name);
    if (!field) {
        throw StudyError(quoted + ": " + notAnInputText(quotedText(name)));
    }
    v.field = *field;
    try {
        // A colon anywhere after the equals sign selects the range form. An omitted step counts as
        // 1, so a descending range such as 10:0 is rejected unless a negative step is given.
        if (valuesText.find(':') != std::string_view::npos) {
            const std::vector<std::string_view> parts = splitList(valuesText, ':');
            if (parts.size() > 3) throw StudyError("FROM:TO[:STEP] expected");
            v.values = rangeValues(number(parts[0]), number(parts[1]), parts.size() == 3 ? number(parts[2]) : 1);
        } else {
            const std::vector<std::string_view> parts = splitList(valuesText);
            if (parts.size() > kMaxStudyPoints)
                throw StudyError("more than " + std::to_string(kMaxStudyPoints) + " points", StudyFault::TooManyPoints,
                                 parts.size());
            for (std::string_view p : parts) v.values.push_back(number(p));
        }
    } catch (const StudyError& e) {
        // Rethrown with the argument in front, keeping the fault code and point count for the
        // caller.
        throw StudyError(quoted + ": " + e.what(), e.fault(), e.points());
    }
    return v;
}

void validate(const Study& study) {
    if (study.vary.empty()) throw StudyError("no input is varied", StudyFault::NoInput);
    if (study.vary.size() > 2) throw StudyError("at most two inputs can be varied", StudyFault::TooManyInputs);
    for (const VariedInput& v : study.vary) {
        // Must precede the duplicate check below, which uses the field as an index into the name
        // table.
        if (v.field < 0 || v.field >= Scenario::kFieldCount) throw StudyError("no such input", StudyFault::NoSuchInput);
    }
    if (study.vary.size() == 2 && study.vary[0].field == study.vary[1].field)
        throw StudyError(std::string(kFieldNames[static_cast<std::size_t>(study.vary[0].field)]) + " is varied twice",
                         StudyFault::SameInputTwice);
    if (study.trials < 1) throw StudyError("at least one trial per point is needed", StudyFault::NoTrials);
    std::uint64_t n = 1;
    for (const VariedInput& v : study.vary) {
        // An empty list would make the product zero and pass the limit, then cause a division by
        // zero in pointValues.
        if (v.values.empty()) throw StudyError("an input has no values", StudyFault::NoValues);
        n *= v.values.size();  // each factor is at most kMaxStudyPoints: no overflow
        if (n > kMaxStudyPoints)
            throw StudyError("more than " + std::to_string(kMaxStudyPoints) + " points (" +
                                 std::to_string(study.vary[0].values.size()) + " x " +
                                 std::to_string(study.vary.back().values.size()) + ")",
                             StudyFault::TooManyPoints, n);
    }
}

// Counts the indices shardIndex, shardIndex + shardCount, and so on that are below points. Ten
// points in 3 shards give 4, 3 and 3. The comparison keeps the unsigned subtraction from wrapping
// when a shard gets nothing; shardCount must not be zero.
std::size_t shardSize(std::size_t points, std::size_t shardIndex, std::size_t shardCount) {
    return points > shardIndex ? (points - shardIndex - 1) / shardCount + 1 : 0;
}

}  // namespace airduel
