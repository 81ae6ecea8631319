#pragma once
// A fixture that moves the settings store into a fresh temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/playerstore.h"

namespace slots::test {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        hadOld_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        old_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    }
    void TearDown() override
    {
        if (hadOld_) qputenv("XDG_CONFIG_HOME", old_);
        else qunsetenv("XDG_CONFIG_HOME");
    }

    QString configHome() const { return dir_.path() + QStringLiteral("/config"); }
    QString playersFile() const { return configHome() + QStringLiteral("/zelslots.ini"); }
    QString noticeFile() const { return configHome() + QStringLiteral("/zelslot.ini"); }

    // Puts `bytes` as the player file, making the folder as needed.
    void writeRawPlayersFile(const QByteArray& bytes) const;
    QByteArray rawPlayersFile() const;

private:
    QTemporaryDir dir_;
    bool hadOld_ = false;
    QByteArray old_;
};

inline void StoreTest::writeRawPlayersFile(const QByteArray& bytes) const
{
    QDir().mkpath(configHome());
    QFile f(playersFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray StoreTest::rawPlayersFile() const
{
    QFile f(playersFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace slots::test
