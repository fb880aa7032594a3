#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace server {

// The fixed reference data of the demo plant.

struct DemoCompany {
    int code;
    QString legalName;
    QString tradeName;
    QString cnpj;
    QColor primary;
    QColor secondary;
    bool hasLogo;
};

struct DemoLine {
    int id;
    int company;
    QString description;
    bool active;
    QChar processType;   // 'D' deboning; others belong to other processes
    int share;           // percentage of the plant's pre-labels made on this line
};

struct DemoProduct {
    QString code;
    QString description;
    bool preWeighed;
    double nominalWeight;   // kg per box
};

struct DemoDestination {
    int id;
    QString description;
    int lotFormat;
    int share;              // percentage of the sales orders bound for it
};

const std::vector<DemoCompany>& demoCompanies();
const std::vector<DemoLine>& demoLines();
const std::vector<DemoProduct>& demoProducts();
const std::vector<DemoDestination>& demoDestinations();
const QStringList& demoCustomers();
const QStringList& demoLabelers();     // users at the scales
const QStringList& demoCollectors();   // quality staff recording sample collection
// The companies the restricted demo user may see.
QList<int> restrictedCompanies();

} // namespace server
