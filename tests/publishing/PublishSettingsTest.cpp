#include "publishing/PublishSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PublishSettingsTest, AFileIsReadOrRefusedWithItsReason) {
    struct Case {
        const char *text;
        const char *refusal; // empty: accepted
    };
    const Case cases[] = {
        {"url = https://cal.example.org/club/events\nuser = clubcal\n", ""},
        {"# comment\n[calendar]\nurl=http://127.0.0.1:5232/c/e/\ndaysback=0\ndaysahead=3660\n"
         "rooms = 1, 3 5\ncontacts = yes\nonsave=true\ntimeout=5\n",
         ""},
        {"user = clubcal\n", "names no url"},
        {"url = ftp://cal.example.org/\n", "is not an http or https address"},
        {"url = cal.example.org/club\n", "is not an http or https address"},
        {"url = http://cal.example.org/club/\n", "would send the password unencrypted"},
        {"url = https://clubcal:secret@cal.example.org/\n", "carries a user or password"},
        {"url = https://cal.example.org/\npassword = secret\n", "line 2: A password is never kept"},
        {"url = https://cal.example.org/\ndaysback = -1\n", "daysback takes a number of days"},
        {"url = https://cal.example.org/\ntimeout = 0\n", "timeout takes seconds"},
        {"url = https://cal.example.org/\nrooms = 1, ballroom\n", "not \"ballroom\""},
        {"url = https://cal.example.org/\ncontacts = maybe\n", "contacts takes yes or no"},
        {"url = https://cal.example.org/\nurll = x\n", "\"urll\" is not a publishing setting"},
        {"url = https://cal.example.org/\njust words\n", "line 2: \"just words\" is not name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = PublishSettings::parse(QString::fromUtf8(c.text), u"publish.ini"_s);
        if (*c.refusal) {
            ASSERT_FALSE(parsed);
            EXPECT_TRUE(parsed.error().description.contains(QString::fromUtf8(c.refusal)))
                << qPrintable(parsed.error().description);
        } else {
            ASSERT_TRUE(parsed) << qPrintable(parsed.error().description);
            EXPECT_TRUE(parsed->collection.path().endsWith(u'/'));
        }
    }
    const auto full = PublishSettings::parse(QString::fromUtf8(cases[1].text), u"p"_s);
    EXPECT_EQ(full->rooms, (QList<int>{1, 3, 5}));
    EXPECT_EQ(std::tuple(full->daysBack, full->daysAhead, full->contacts, full->onSave,
                         full->timeoutSeconds),
              std::tuple(0, 3660, true, true, 5));
    const auto plain = PublishSettings::parse(QString::fromUtf8(cases[0].text), u"p"_s);
    EXPECT_EQ(std::tuple(plain->daysBack, plain->daysAhead, plain->contacts, plain->onSave),
              std::tuple(30, 365, false, false))
        << "member data stays off staff calendars unless asked";
}

TEST(PublishSettingsTest, ThePasswordComesFromTheEnvironmentOrNetrcAndInsecureOnlyForThisMachine) {
    const QString netrc = u"machine other.example.org login clubcal password wrong\n"
                          "machine cal.example.org\n  login someone password theirs\n"
                          "machine CAL.example.org login clubcal password right\n"
                          "default login clubcal password fallback\n"_s;
    EXPECT_EQ(PublishSettings::netrcPassword(netrc, u"cal.example.org"_s, u"clubcal"_s),
              u"right"_s);
    EXPECT_EQ(PublishSettings::netrcPassword(netrc, u"nowhere.org"_s, u"clubcal"_s), u"fallback"_s);
    EXPECT_EQ(PublishSettings::netrcPassword(netrc, u"nowhere.org"_s, u"other"_s), QString());

    QTemporaryDir club;
    const auto write = [&](const QByteArray &text) {
        QFile file(QDir(club.path()).filePath(u"publish.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    QTemporaryDir home;
    const QString netrcPath = QDir(home.path()).filePath(u".netrc"_s);
    QFile netrcFile(netrcPath);
    ASSERT_TRUE(netrcFile.open(QIODevice::WriteOnly));
    netrcFile.write(netrc.toUtf8());
    netrcFile.close();
    qputenv("NETRC", netrcPath.toUtf8());
    qunsetenv(PublishSettings::PasswordVariable);

    EXPECT_FALSE(PublishSettings::load(club.path())) << "no publish.ini";
    write("url = https://cal.example.org/club/\nuser = clubcal\n");
    EXPECT_EQ(PublishSettings::load(club.path())->password, u"right"_s);
    qputenv(PublishSettings::PasswordVariable, "from-environment");
    EXPECT_EQ(PublishSettings::load(club.path())->password, u"from-environment"_s);
    const auto insecure = PublishSettings::load(club.path(), true);
    ASSERT_FALSE(insecure);
    EXPECT_TRUE(insecure.error().description.contains(u"--insecure is only for this one"_s));
    write("url = https://localhost:8443/club/\nuser = nobody\n");
    EXPECT_TRUE(PublishSettings::load(club.path(), true)->insecure);
    qunsetenv(PublishSettings::PasswordVariable);
    const auto none = PublishSettings::load(club.path());
    ASSERT_FALSE(none);
    EXPECT_TRUE(none.error().description.startsWith(u"No password for nobody at localhost"_s));
    qunsetenv("NETRC");
}
