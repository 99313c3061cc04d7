// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fills up, for whoever runs the test (root included): while one
// of these lives, writing a file past `bytes` fails with EFBIG, as writing
// to a full disk fails with ENOSPC.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

class File_Size_Limit {
public:
    explicit File_Size_Limit(std::size_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_limit);
        // The write fails instead of the process being stopped.
        old_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_limit;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~File_Size_Limit() {
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_handler);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;

private:
    rlimit old_limit{};
    sighandler_t old_handler = SIG_DFL;
};
