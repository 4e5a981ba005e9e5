#include "row_queue.h"

#include <cstdlib>

namespace {

// Wake the other side only once a useful amount of work or room is ready,
// so the threads do not hand single rows back and forth.
int batch_of(const RowQueue& queue) {
    return queue.capacity / 4 > 0 ? queue.capacity / 4 : 1;
}

struct Locked {
    explicit Locked(RowQueue& queue) : queue(queue) { pthread_mutex_lock(&queue.lock); }
    ~Locked() { pthread_mutex_unlock(&queue.lock); }
    RowQueue& queue;
};

} // namespace

bool row_queue_init(RowQueue& queue, size_t row_bytes, int capacity) {
    // Rows sit 8 bytes off 16/32-byte alignment: into aligned rows
    // libjpeg-turbo's colour conversion writes with streaming stores that
    // bypass the cache, and reading them back would then cost more than decoding.
    queue.stride = (row_bytes + 63) & ~size_t(31);
    queue.capacity = capacity;
    queue.memory = static_cast<uint8_t*>(std::malloc(queue.stride * size_t(capacity) + 64));
    if (!queue.memory)
        return false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(queue.memory);
    queue.first_row = queue.memory + (32 - address % 32) % 32 + 8;
    return true;
}

void row_queue_free(RowQueue& queue) {
    std::free(queue.memory);
    queue.memory = nullptr;
}

uint8_t* row_queue_row(RowQueue& queue, int index) {
    return queue.first_row + size_t(index % queue.capacity) * queue.stride;
}

int row_queue_reserve(RowQueue& queue, int count) {
    Locked hold(queue);
    while (!queue.aborted && queue.capacity - queue.filled < count)
        pthread_cond_wait(&queue.changed, &queue.lock);
    return queue.aborted ? -1 : queue.start + queue.filled;
}

void row_queue_publish(RowQueue& queue, int count) {
    Locked hold(queue);
    const bool was_short = queue.filled < batch_of(queue);
    queue.filled += count;
    if (was_short && queue.filled >= batch_of(queue))
        pthread_cond_broadcast(&queue.changed);
}

void row_queue_close(RowQueue& queue) {
    Locked hold(queue);
    queue.closed = true;
    pthread_cond_broadcast(&queue.changed);
}

int row_queue_take(RowQueue& queue, int* first) {
    Locked hold(queue);
    while (!queue.aborted && !queue.closed && queue.filled < batch_of(queue))
        pthread_cond_wait(&queue.changed, &queue.lock);
    *first = queue.start;
    return queue.aborted ? -1 : queue.filled;
}

void row_queue_release(RowQueue& queue, int count) {
    Locked hold(queue);
    const bool was_full = queue.capacity - queue.filled < batch_of(queue);
    queue.start = (queue.start + count) % queue.capacity;
    queue.filled -= count;
    if (was_full && queue.capacity - queue.filled >= batch_of(queue))
        pthread_cond_broadcast(&queue.changed);
}

void row_queue_abort(RowQueue& queue) {
    Locked hold(queue);
    queue.aborted = true;
    pthread_cond_broadcast(&queue.changed);
}
