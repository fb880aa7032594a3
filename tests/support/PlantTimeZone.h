#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

// Puts the process under a plant's zone for the life of the object: Brazil's, whose clocks
// moved from 00:00 to 01:00 when summer time began (04/11/2018, 15/10/2017...), so that a
// date-time that goes through the local zone anywhere shows itself lost or moved.
class PlantTimeZone {
public:
    explicit PlantTimeZone(const char* zone = "America/Sao_Paulo")
        : hadOld_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~PlantTimeZone()
    {
        if (hadOld_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    PlantTimeZone(const PlantTimeZone&) = delete;
    PlantTimeZone& operator=(const PlantTimeZone&) = delete;

private:
    bool hadOld_;
    QByteArray old_;
};

} // namespace testsupport
