#pragma once
// A list of numbers that is only ever appended to and read as its count and its total. Keeping
// just those two gives exactly the total a walk over the entries would (the same additions in
// the same order), in constant memory and time however long the game runs.
#include <cstddef>

namespace skyswing {

class SummedList {
public:
    void push_back(float value) {
        total_ += value;
        ++count_;
    }
    [[nodiscard]] std::size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    // The entries added in order, from 0, in float.
    [[nodiscard]] float total() const { return total_; }

private:
    float total_ = 0;
    std::size_t count_ = 0;
};

}  // namespace skyswing
