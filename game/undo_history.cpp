#include "game/undo_history.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace {

constexpr int CELL_WORDS = static_cast<int>(sizeof(Cell) / 4);
static_assert(CELL_WORDS == 15 && CELL_WORDS <= 16, "a square's fields fit a 16-bit mask");

// The longest record: its two lengths and head, then every square with its index, mask and all
// fifteen fields.
constexpr size_t RECORD_MAX = 4 + 2 + 4 * 4 + CELL_COUNT * (2 + 2 + 4 * CELL_WORDS) + 4;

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
    if (!changes_.empty()) applyNewestChanges();
    --steps_;
    return true;
}

void UndoHistory::clear() {
    steps_ = 0;
    std::vector<uint8_t>().swap(changes_);
}

size_t UndoHistory::heapBytes() const {
    return changes_.capacity();
}

// One record: its length; the number of squares that differ, the bulldozer's square and the two
// status fields of `to`; per differing square its index, a mask of the fields that differ and
// those fields' values in `to`; its length again, so that the newest record is found from the end
// and the oldest skipped from the front.
void UndoHistory::appendChanges(const OrderPoint& from, const OrderPoint& to) {
    // The capacity doubles as a vector's would, but never past what the limit lets the history
    // hold, so the heap stays within the limit too.
    if (changes_.size() + RECORD_MAX > changes_.capacity()) {
        changes_.reserve(std::min(std::max(2 * changes_.capacity(), changes_.size() + RECORD_MAX),
                                  BYTE_LIMIT + RECORD_MAX));
    }
    const size_t start = changes_.size();
    put<uint32_t>(changes_, 0);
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
    const uint32_t length = static_cast<uint32_t>(changes_.size() - start + sizeof(uint32_t));
    put<uint32_t>(changes_, length);
    std::memcpy(changes_.data() + start, &length, sizeof length);
    std::memcpy(changes_.data() + start + sizeof length, &count, sizeof count);
}

void UndoHistory::applyNewestChanges() {
    uint32_t length = 0;
    std::memcpy(&length, changes_.data() + changes_.size() - sizeof length, sizeof length);
    const size_t start = changes_.size() - length;
    const uint8_t* in = changes_.data() + start + sizeof length;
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
}

// Forgets the oldest orders until a quarter of the limit is free again, so that this runs once
// in many orders rather than at every one.
void UndoHistory::forgetOldest() {
    const size_t keep = BYTE_LIMIT - BYTE_LIMIT / 4;
    size_t cut = 0;
    int dropped = 0;
    while (cut < changes_.size() && changes_.size() - cut > keep) {
        uint32_t length = 0;
        std::memcpy(&length, changes_.data() + cut, sizeof length);
        cut += length;
        ++dropped;
    }
    changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(cut));
    steps_ -= dropped;
}
