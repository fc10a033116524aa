// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON Lines trace of every launch and trial. The lines are flat and written by hand, every
// real in its shortest round-trip form (realText).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "checkedoutput.h"
#include "report/realtext.h"
#include "sim/launchevent.h"

namespace airduel {

class JsonLine {
public:
    JsonLine& field(const char* key, double v) { return raw(key, realText(v)); }
    JsonLine& field(const char* key, std::int64_t v) { return raw(key, std::to_string(v)); }
    JsonLine& field(const char* key, std::int32_t v) { return field(key, std::int64_t{v}); }
    JsonLine& field(const char* key, std::uint64_t v) { return raw(key, std::to_string(v)); }
    JsonLine& field(const char* key, bool v) { return raw(key, v ? "true" : "false"); }
    // Only for the trace's own ASCII identifiers, which need no escaping.
    JsonLine& name(const char* key, const char* v) { return raw(key, std::string("\"") + v + "\""); }
    JsonLine& raw(const char* key, std::string_view json) {
        text_ += text_.empty() ? "{\"" : ",\"";
        text_ += key;
        text_ += "\":";
        text_ += json;
        return *this;
    }
    void writeTo(CheckedOutput& out) const { out.write(text_ + "}\n"); }

private:
    std::string text_;
};

// The trace's first line: the seed, the stream when one was chosen, the seven inputs.
JsonLine traceHead(std::uint64_t seed, std::optional<std::uint64_t> stream,
                   const std::array<std::int32_t, Scenario::kFieldCount>& inputs);

// Trace hooks for runTrialSeries.
class JsonTrace : public SeriesObserver {
public:
    explicit JsonTrace(CheckedOutput& out) : out_(out) {}
    void beginSeries(int index, std::int32_t trials) {
        series_ = index;
        trials_ = trials;
        trial_ = 1;
    }
    void series(const EngagementState& st) override;
    void launch(const LaunchEvent& e) override;
    void trial(Outcome o, double a, double b) override;

private:
    CheckedOutput& out_;
    int series_ = 0;
    std::int32_t trials_ = 0;
    std::int32_t trial_ = 1;
};

}  // namespace airduel
