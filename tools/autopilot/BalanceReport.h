#pragma once
// The balance report: one row per level, profile and seed, as Markdown.
#include <string>
#include <vector>

#include "Autopilot.h"

class BalanceReport {
public:
    void add(const GameResult& result) { results_.push_back(result); }
    const std::vector<GameResult>& results() const { return results_; }
    // A summary per profile, then the table of every game.
    std::string markdown(const std::string& command) const;

private:
    std::vector<GameResult> results_;
};
