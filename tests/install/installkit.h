#pragma once
// What the install tests share: running a program with a bounded wait, the
// files an install must hold, and listing a folder's files.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace slots::test {

struct Ran {
    bool finished = false; // false: did not start, or still running at the deadline (then killed)
    int status = -1;
    QByteArray out, err;
};

// Runs `program` with `args` and waits at most `timeoutMs`.
Ran run(const QString& program, const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 120000);

// The program on PATH, or empty.
QString tool(const char* name);

// Every file an install puts under its prefix, relative to it, sorted.
QStringList expectedFiles();

// The files (and links) under `root`, relative to it, sorted.
QStringList filesUnder(const QString& root);

// The value of `key` in a desktop file (its first line "key=value").
QString desktopValue(const QByteArray& desktopFile, const QString& key);

} // namespace slots::test
