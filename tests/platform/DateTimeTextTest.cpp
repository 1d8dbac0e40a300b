/*
 * Formats one fixed moment under a US and then a French default locale, and puts the saved default
 * back before the checks so that later tests see it unchanged.
 */
#include "DateTimeText.h"
#include "TestUtil.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(DateTimeText, ShortDateAndLongTimeWithoutTimeZone)
{
    const QLocale saved;
    const QDateTime when(QDate(2017, 3, 1), QTime(17, 45, 12));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString us = Platform::GeneralDateTime(when);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString fr = Platform::GeneralDateTime(when);
    QLocale::setDefault(saved);

    EXPECT_EQ(us, QString("3/1/17 5:45:12 PM"));
    EXPECT_EQ(fr, QString("01/03/2017 17:45:12"));
}
