#include "batch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "atomic_file.h"
#include "conversion.h"
#include "exit_status.h"
#include "options.h"

namespace {

constexpr size_t kReadSize = 64 * 1024;

// The requests arrived so far and not yet answered.
struct Requests {
    std::vector<char> bytes;
    size_t start = 0; // of the first request not yet taken
    bool ended = false;

    // The length of the next complete request (its closing empty argument included), or 0.
    size_t next_length() const {
        const char* begin = bytes.data() + start;
        const char* end = bytes.data() + bytes.size();
        for (const char* p = begin; p < end; ++p) {
            // A request ends where an argument is empty: a NUL right after another, or
            // first of all.
            if (*p == '\0' && (p == begin || p[-1] == '\0'))
                return size_t(p - begin) + 1;
        }
        return 0;
    }

    bool read_more() {
        if (start > 0) {
            bytes.erase(bytes.begin(), bytes.begin() + long(start));
            start = 0;
        }
        const size_t size = bytes.size();
        bytes.resize(size + kReadSize);
        ssize_t got;
        do
            got = ::read(STDIN_FILENO, bytes.data() + size, kReadSize);
        while (got < 0 && errno == EINTR);
        bytes.resize(size + (got > 0 ? size_t(got) : 0));
        return got > 0;
    }
};

// The answer to one request, on one line whatever the message holds.
bool answer(int status, const char* message) {
    std::vector<char> line;
    const char digits[] = {char('0' + status / 100 % 10), char('0' + status / 10 % 10),
                           char('0' + status % 10)};
    const size_t skip = status >= 100 ? 0 : status >= 10 ? 1 : 2;
    line.insert(line.end(), digits + skip, digits + 3);
    line.push_back('\t');
    for (const char* c = message; *c; ++c)
        line.push_back(*c == '\n' || *c == '\r' ? ' ' : *c);
    line.push_back('\n');
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= size_t(written);
    }
    return true;
}

// Converts as a command line of these arguments would; the exit status it would give.
int convert(std::vector<char*>& argv, char* message, unsigned message_size) {
    Options options;
    if (!parse_options(int(argv.size()), argv.data(), options)) {
        std::snprintf(message, message_size, "nconvert: %s", options.error);
        return kExitUsage;
    }
    if (options.help) {
        std::snprintf(message, message_size, "nconvert: -h has no use in a batch");
        return kExitUsage;
    }
    char reason[600];
    if (!convert_image_to_pcx(options, reason, sizeof reason)) {
        std::snprintf(message, message_size, "nconvert: %s", reason);
        return conversion_failed_writing() ? kExitCannotWrite : kExitFailed;
    }
    message[0] = '\0';
    return kExitDone;
}

} // namespace

int run_batch() {
    // A stop signal that comes once a page has its name waits until the page is answered:
    // the caller then knows of every file written.
    atomic_file_hold_stops_after_commit(true);
    Requests requests;
    char program[] = "nconvert";
    for (;;) {
        const size_t length = requests.next_length();
        if (length == 0) {
            if (!requests.read_more())
                return requests.bytes.size() > requests.start ? kExitUsage : kExitDone;
            continue;
        }
        std::vector<char*> argv{program};
        char* request = requests.bytes.data() + requests.start;
        for (char* arg = request; *arg; arg += std::strlen(arg) + 1)
            argv.push_back(arg);
        char message[800];
        const int status = convert(argv, message, sizeof message);
        requests.start += length;
        const bool answered = answer(status, message);
        atomic_file_release_held_stops();
        if (!answered)
            return kExitFailed; // no one reads the answers any more
    }
}
