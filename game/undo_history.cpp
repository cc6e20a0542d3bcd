#include "game/undo_history.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace {

constexpr int CELL_WORDS = static_cast<int>(sizeof(Cell) / 4);
static_assert(CELL_WORDS == 15 && CELL_WORDS <= 16, "a square's fields fit a 16-bit mask");

// A square's fifteen fields as raw words: floats are compared and stored by their bits, so a NaN
// read from a level file comes back as the same NaN.
struct CellWords {
    uint32_t word[CELL_WORDS];
};
static_assert(sizeof(CellWords) == sizeof(Cell) && std::is_trivially_copyable_v<Cell>);

CellWords wordsOf(const Cell& c) {
    return std::bit_cast<CellWords>(c);
}

template <typename T>
void put(std::vector<uint8_t>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <typename T>
T take(const uint8_t*& in) {
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

}  // namespace

void captureOrderPoint(const World& world, OrderPoint& point) {
    std::memcpy(point.cells, world.grid.cells, sizeof point.cells);
    point.column = world.dozer.column;
    point.row = world.dozer.row;
    point.targetsHit = world.state.targetsHit;
    point.turretGone = world.state.turretGone;
}

void restoreOrderPoint(const OrderPoint& point, World& world) {
    std::memcpy(world.grid.cells, point.cells, sizeof point.cells);
    world.dozer.column = point.column;
    world.dozer.row = point.row;
    world.state.targetsHit = point.targetsHit;
    world.state.turretGone = point.turretGone;
}

void UndoHistory::notePending(const World& world) {
    captureOrderPoint(world, pending_);
}

void UndoHistory::commitPending() {
    if (steps_ > 0) appendChanges(pending_, newest_);
    newest_ = pending_;
    ++steps_;
    if (changes_.size() > BYTE_LIMIT) forgetOldest();
}

bool UndoHistory::undo(World& world) {
    if (steps_ == 0) return false;
    restoreOrderPoint(newest_, world);
    if (!starts_.empty()) applyNewestChanges();
    --steps_;
    return true;
}

void UndoHistory::clear() {
    steps_ = 0;
    changes_.clear();
    starts_.clear();
}

size_t UndoHistory::heapBytes() const {
    return changes_.capacity() + starts_.capacity() * sizeof(uint32_t);
}

// One record: the number of squares that differ, the bulldozer's square and the two status
// fields of `to`, then per differing square its index, a mask of the fields that differ and those
// fields' values in `to`.
void UndoHistory::appendChanges(const OrderPoint& from, const OrderPoint& to) {
    starts_.push_back(static_cast<uint32_t>(changes_.size()));
    const size_t countAt = changes_.size();
    put<uint16_t>(changes_, 0);
    put<int32_t>(changes_, to.column);
    put<int32_t>(changes_, to.row);
    put<int32_t>(changes_, to.targetsHit);
    put<int32_t>(changes_, to.turretGone);
    uint16_t count = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        const CellWords a = wordsOf(from.cells[i]);
        const CellWords b = wordsOf(to.cells[i]);
        uint16_t mask = 0;
        for (int w = 0; w < CELL_WORDS; ++w) {
            if (a.word[w] != b.word[w]) mask = static_cast<uint16_t>(mask | (1u << w));
        }
        if (mask == 0) continue;
        ++count;
        put<uint16_t>(changes_, static_cast<uint16_t>(i));
        put<uint16_t>(changes_, mask);
        for (int w = 0; w < CELL_WORDS; ++w) {
            if ((mask & (1u << w)) != 0) put<uint32_t>(changes_, b.word[w]);
        }
    }
    std::memcpy(changes_.data() + countAt, &count, sizeof count);
}

void UndoHistory::applyNewestChanges() {
    const uint32_t start = starts_.back();
    const uint8_t* in = changes_.data() + start;
    const uint16_t count = take<uint16_t>(in);
    newest_.column = take<int32_t>(in);
    newest_.row = take<int32_t>(in);
    newest_.targetsHit = take<int32_t>(in);
    newest_.turretGone = take<int32_t>(in);
    for (uint16_t n = 0; n < count; ++n) {
        const uint16_t index = take<uint16_t>(in);
        const uint16_t mask = take<uint16_t>(in);
        CellWords words = wordsOf(newest_.cells[index]);
        for (int w = 0; w < CELL_WORDS; ++w) {
            if ((mask & (1u << w)) != 0) words.word[w] = take<uint32_t>(in);
        }
        newest_.cells[index] = std::bit_cast<Cell>(words);
    }
    changes_.resize(start);
    starts_.pop_back();
}

// Forgets the oldest orders until a quarter of the limit is free again, so that this runs once
// in many orders rather than at every one.
void UndoHistory::forgetOldest() {
    const size_t keep = BYTE_LIMIT - BYTE_LIMIT / 4;
    size_t dropped = 0;
    while (dropped < starts_.size() && changes_.size() - starts_[dropped] > keep) ++dropped;
    if (dropped == 0) return;
    const uint32_t cut =
        dropped < starts_.size() ? starts_[dropped] : static_cast<uint32_t>(changes_.size());
    changes_.erase(changes_.begin(), changes_.begin() + cut);
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(dropped));
    for (uint32_t& s : starts_) s -= cut;
    steps_ -= static_cast<int>(dropped);
}
