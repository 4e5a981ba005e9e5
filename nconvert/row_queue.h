// A ring of scanlines passed from the decoding thread to the writing thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include <pthread.h>

struct RowQueue {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    uint8_t* memory = nullptr;
    uint8_t* first_row = nullptr;
    size_t stride = 0;
    int capacity = 0; // rows in the ring
    int start = 0;    // oldest filled row
    int filled = 0;
    bool closed = false;  // the producer has delivered every row
    bool aborted = false; // either side gave up
};

// Allocates `capacity` rows of `row_bytes`; false when out of memory.
bool row_queue_init(RowQueue& queue, size_t row_bytes, int capacity);
void row_queue_free(RowQueue& queue);

uint8_t* row_queue_row(RowQueue& queue, int index); // any index, taken modulo the capacity

// Producer: waits for room for `count` rows (at most the capacity) and returns
// the index of the first, or -1 once the consumer has given up.
int row_queue_reserve(RowQueue& queue, int count);
void row_queue_publish(RowQueue& queue, int count);
void row_queue_close(RowQueue& queue);

// Consumer: waits for filled rows and returns how many are ready from index
// *first on; 0 once every row is consumed, -1 when the producer gave up.
int row_queue_take(RowQueue& queue, int* first);
void row_queue_release(RowQueue& queue, int count);

// Wakes and stops both sides.
void row_queue_abort(RowQueue& queue);
