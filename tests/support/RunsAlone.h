#pragma once

#include <QTest>

// A test function that measures how soon something ends runs alone: ctest runs it as the
// suite's "_alone" test (rastrelle_run_alone in tests/CMakeLists.txt), and the suite, run
// beside the others, skips it.
#define RASTRELLE_RUNS_ALONE()                                                                 \
    do {                                                                                       \
        if (qEnvironmentVariableIsSet("RASTRELLE_TEST_RUN_ALONE_ELSEWHERE"))                   \
            QSKIP("measures how soon something ends: runs alone, as the suite's _alone test"); \
    } while (false)
