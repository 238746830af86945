#pragma once
// The frames on their way to the GameServer, as whole blocks of memory handed
// from the threads that send to the thread that writes. A sender hands over a
// block it filled alone (a batch) or adds a frame to the last waiting block;
// the writer takes every waiting block at once and writes them without the
// owner's lock, so neither waits on the other for more than a few pointer
// moves. Not locked itself: its owner holds a lock around every call.
//
// What it holds is counted in memory (the blocks' room, not their bytes) from
// the moment a block is queued until the writer gives it back written whole,
// so a budget on HeldBytes bounds real memory. A few emptied blocks are kept
// for reuse; they are not counted, and each is at most kSpareBytes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "BatchBuffer.h"

namespace tollgrove
{
// Whole frames in one block, and how many.
struct SendBlock
{
    BatchBuffer Bytes;
    int Frames = 0;
};

class SendQueue
{
public:
    // The room of a block that single frames are added to.
    static constexpr size_t kBlockBytes = 64 * 1024;
    // Emptied blocks kept for reuse, and the largest one kept.
    static constexpr size_t kSpareCount = 4;
    static constexpr size_t kSpareBytes = 1024 * 1024;

    // Memory of the blocks waiting and being written.
    size_t HeldBytes() const { return m_Held; }
    // Frames waiting or being written, not yet written out whole.
    int Frames() const { return m_Frames; }
    bool HasWaiting() const { return !m_Waiting.empty(); }

    // The memory held once `n` more bytes are added to the last block.
    size_t HeldAfterAppend(size_t n) const;
    // Room for `frames` whole frames of `n` bytes in all at the end, for the
    // caller to fill before its lock is let go.
    uint8_t* Append(size_t n, int frames);
    // Queues the bytes of `batch` (`frames` whole frames) as a block of their
    // own; `batch` is left empty, with the room of a spare block if one is kept.
    void HandOver(BatchBuffer& batch, int frames);
    // Moves every waiting block, in order, to the end of `out`.
    void TakeWaiting(std::deque<SendBlock>& out);
    // Blocks written out whole: no longer held. Some are kept for reuse and
    // taken out of `written`; the caller frees the rest outside its lock.
    void GiveBack(std::vector<SendBlock>& written);
    // Forgets every block, waiting or being written (the writer has stopped),
    // and frees the spares.
    void Clear();

private:
    // The room of the block that `n` bytes would start: a kept one when one
    // is large enough, else a new one.
    size_t NewBlockRoom(size_t n) const;
    BatchBuffer TakeSpare(size_t room);

    std::deque<SendBlock> m_Waiting;
    std::vector<BatchBuffer> m_Spares;
    size_t m_Held = 0;
    int m_Frames = 0;
};
} // namespace tollgrove
