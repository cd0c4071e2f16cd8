#pragma once
// A stable sort that asks for no memory (std::stable_sort takes a buffer from the heap): insertion
// sort, for the short lists a frame sorts, such as the backdrop's layers and the UI's items.
#include <algorithm>
#include <iterator>

namespace platform {

template <typename It, typename Less>
void StableSortInPlace(It first, It last, Less less) {
    for (It i = first; i != last; ++i)
        for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
}

}  // namespace platform
