/*
 * SPDX-FileCopyrightText: 2026 The TARVELIN developers
 *
 * SPDX-License-Identifier: MIT
 */

/* The timing driver of the whole-process benchmark: runs each of its commands in turn, round
   after round, with standard output on /dev/null, and prints one line per run: the command's
   number, its wall time in nanoseconds and its peak resident memory in KiB.
   Usage: interleaved_runs ROUNDS COMMAND... where each COMMAND is one argument whose words are
   separated by single spaces.

   Alternating run by run, with the first command of each round moving on by one, lets the
   machine's drift fall on every command alike. The clock starts in the child just before
   execve and stops when the parent has reaped it, so the fork itself, the same for every
   command, does not dilute the differences. The peak memory is the kernel's figure for the
   child (wait4), which also counts what the child held before execve: the driver keeps its own
   memory small so that this is always below what any command needs after it. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxCommands = 8, kMaxWords = 16 };

static long long NowNanoseconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000 + now.tv_nsec;
}

static void SplitWords(char *command, char **words) {
    int count = 0;
    for (char *word = strtok(command, " "); word != NULL; word = strtok(NULL, " ")) {
        if (count == kMaxWords - 1) {
            fprintf(stderr, "interleaved_runs: a command has more than %d words\n", kMaxWords - 1);
            exit(2);
        }
        words[count++] = word;
    }
    words[count] = NULL;
}

/* The start time is written by the child into a page it shares with the parent. */
static void RunOnce(char **words, volatile long long *start, int number) {
    pid_t child = fork();
    if (child < 0) {
        perror("fork");
        exit(2);
    }
    if (child == 0) {
        int null_output = open("/dev/null", O_WRONLY);
        if (null_output < 0 || dup2(null_output, STDOUT_FILENO) < 0) {
            _exit(127);
        }
        close(null_output);
        *start = NowNanoseconds();
        execvp(words[0], words);
        _exit(127);
    }
    int status;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        perror("wait4");
        exit(2);
    }
    long long end = NowNanoseconds();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s did not end with status 0\n", words[0]);
        exit(2);
    }
    printf("%d %lld %ld\n", number, end - *start, usage.ru_maxrss);
}

int main(int argc, char **argv) {
    if (argc < 3 || argc - 2 > kMaxCommands) {
        fprintf(stderr, "usage: interleaved_runs ROUNDS COMMAND...\n");
        return 2;
    }
    int rounds = atoi(argv[1]);
    int commands = argc - 2;
    char *words[kMaxCommands][kMaxWords];
    for (int i = 0; i < commands; ++i) {
        SplitWords(argv[2 + i], words[i]);
    }
    volatile long long *start = mmap(NULL, sizeof *start, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        perror("mmap");
        return 2;
    }
    for (int round = 0; round < rounds; ++round) {
        for (int offset = 0; offset < commands; ++offset) {
            int number = (round + offset) % commands;
            RunOnce(words[number], start, number);
        }
    }
    return 0;
}
