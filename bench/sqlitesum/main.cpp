// bench_sqlitesum [rows] [rounds]
//
// Builds an SQLite file of `rows` amounts (default 1,000,000) in a temporary folder:
// a NUMERIC(15,2) column of amounts with kopecks from 0.01 to 999 999.99, one in ten
// negative, written as decimal literals as the program writes them (SQLite keeps them
// as binary reals, the whole ones as integers). Then it times
//   SELECT SUM(amount) FROM amounts
// twice per round, each time in a fresh process:
//   builtin  SQLite's own sum (binary doubles);
//   exact    the exact sum that every connection of the program gets (exactsums.h).
// Both do the same work inside the timer: open the file, register nothing / the
// exact aggregates, prepare, step, read the result as text, finalize, close. The two
// run alternately, each first in every other round. Prints the best wall-clock and CPU
// times of `rounds` rounds (default 7), their ratio, and both results against the
// exact sum that the benchmark keeps in integer kopecks.
#include "decimaltext.h"
#include "exactsums.h"
#include "realtext.h"

#include <sqlite3.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

extern char **environ;

namespace {

const char *const sumSql = "SELECT SUM(amount) FROM amounts";

std::string kopecksText(long long kopecks)
{
    char buffer[32];
    const unsigned long long magnitude = kopecks < 0 ? 0ULL - static_cast<unsigned long long>(kopecks)
                                                     : static_cast<unsigned long long>(kopecks);
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", kopecks < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return buffer;
}

bool check(int rc, sqlite3 *db, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return false;
}

// Fills the file; the exact sum in kopecks goes to `total`.
bool makeFile(const std::string &file, long long rows, long long *total)
{
    sqlite3 *db = nullptr;
    if (!check(sqlite3_open(file.c_str(), &db), db, "open"))
        return false;
    bool ok = check(sqlite3_exec(db, "CREATE TABLE amounts (id INTEGER PRIMARY KEY, amount NUMERIC(15,2));"
                                     "BEGIN",
                                 nullptr, nullptr, nullptr),
                    db, "create");
    sqlite3_stmt *insert = nullptr;
    ok = ok && check(sqlite3_prepare_v2(db, "INSERT INTO amounts (amount) VALUES (?)", -1, &insert, nullptr), db,
                     "prepare");
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<long long> amount(1, 99999999);
    *total = 0;
    for (long long i = 0; ok && i < rows; ++i) {
        long long kopecks = amount(random);
        if (i % 10 == 9)
            kopecks = -kopecks;
        *total += kopecks;
        // Bound as the text of a decimal literal, so that the NUMERIC column converts it
        // as it converts the literals of the program's statements.
        const std::string text = kopecksText(kopecks);
        ok = check(sqlite3_bind_text(insert, 1, text.c_str(), -1, SQLITE_TRANSIENT), db, "bind")
             && check(sqlite3_step(insert), db, "insert") && check(sqlite3_reset(insert), db, "reset");
    }
    sqlite3_finalize(insert);
    ok = ok && check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return ok;
}

double cpuNanoseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

// One timed sum in this process; prints "wall-ns cpu-ns result".
int runSum(bool exact, const char *file)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuNanoseconds();
    sqlite3 *db = nullptr;
    if (!check(sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr), db, "open"))
        return 1;
    if (exact && !check(registerExactSums(db), db, "register"))
        return 1;
    sqlite3_stmt *statement = nullptr;
    if (!check(sqlite3_prepare_v2(db, sumSql, -1, &statement, nullptr), db, "prepare"))
        return 1;
    if (!check(sqlite3_step(statement), db, "step"))
        return 1;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    const std::string result = text ? text : "NULL";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    const double cpu = cpuNanoseconds() - cpuStart;
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%lld %.0f %s\n", static_cast<long long>(wall.count()), cpu, result.c_str());
    return 0;
}

struct Figures
{
    long long wall = -1;
    long long cpu = -1;
    std::string result;
};

// Runs this program again as "--run <mode> <file>" and reads its line.
Figures runChild(const std::string &self, const char *mode, const std::string &file)
{
    Figures figures;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return figures;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string runArg = "--run";
    std::string modeArg = mode;
    std::string fileArg = file;
    std::string selfArg = self;
    char *argv[] = {&selfArg[0], &runArg[0], &modeArg[0], &fileArg[0], nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while (rc == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return figures;
    char result[128] = {};
    long long wall = 0;
    long long cpu = 0;
    if (std::sscanf(output.c_str(), "%lld %lld %127s", &wall, &cpu, result) == 3) {
        figures.wall = wall;
        figures.cpu = cpu;
        figures.result = result;
    }
    return figures;
}

void keepBest(Figures &best, const Figures &run)
{
    if (best.wall < 0) {
        best = run;
        return;
    }
    best.wall = std::min(best.wall, run.wall);
    best.cpu = std::min(best.cpu, run.cpu);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0)
        return runSum(std::strcmp(argv[2], "exact") == 0, argv[3]);

    const long long rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || rows < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_sqlitesum [rows] [rounds]\n");
        return 2;
    }
    self[length] = '\0';
    char folder[] = "/tmp/bench_sqlitesum.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string file = std::string(folder) + "/amounts.sqlite";
    long long total = 0;
    if (!makeFile(file, rows, &total))
        return 1;
    const std::string expected = kopecksText(total);
    // SQLite writes a real result in its own way ("2.0", "1.0e+15"): compared as numbers.
    const auto equalsExpected = [&expected](const std::string &result) {
        return compareNumbers(plainNumberText(QString::fromStdString(result)), QStringLiteral("="),
                              QString::fromStdString(expected));
    };

    Figures builtin;
    Figures exact;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        const bool exactFirst = round % 2 == 1;
        Figures first = runChild(self, exactFirst ? "exact" : "builtin", file);
        Figures second = runChild(self, exactFirst ? "builtin" : "exact", file);
        const Figures &b = exactFirst ? second : first;
        const Figures &e = exactFirst ? first : second;
        failed = b.wall < 0 || e.wall < 0;
        if (!failed) {
            keepBest(builtin, b);
            keepBest(exact, e);
        }
    }
    std::remove(file.c_str());
    rmdir(folder);
    if (failed) {
        std::fprintf(stderr, "a timed run failed\n");
        return 1;
    }
    std::printf("rows:                    %lld\n", rows);
    std::printf("exact sum (kopecks):     %s\n", expected.c_str());
    std::printf("builtin sum gives:       %s (%s)\n", builtin.result.c_str(),
                equalsExpected(builtin.result) ? "equal" : "different");
    std::printf("exact aggregate gives:   %s (%s)\n", exact.result.c_str(),
                equalsExpected(exact.result) ? "equal" : "DIFFERENT");
    std::printf("builtin SUM:             %.1f ms wall, %.1f ms CPU\n", builtin.wall / 1e6, builtin.cpu / 1e6);
    std::printf("exact SUM:               %.1f ms wall, %.1f ms CPU\n", exact.wall / 1e6, exact.cpu / 1e6);
    std::printf("ratio exact / builtin:   %.2f wall, %.2f CPU\n", double(exact.wall) / std::max(1LL, builtin.wall),
                double(exact.cpu) / std::max(1LL, builtin.cpu));
    return equalsExpected(exact.result) ? 0 : 1;
}
