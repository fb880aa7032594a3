#include "DemoCatalog.h"

namespace server {

const std::vector<DemoCompany>& demoCompanies()
{
    static const std::vector<DemoCompany> companies = {
        {1, QStringLiteral("Frigorífico São João da Serra Ltda."), QStringLiteral("Frigorífico São João"),
         QStringLiteral("12.345.678/0001-90"), QColor(0x8b, 0x1a, 0x1a), QColor(0xf2, 0xc1, 0x4e), true},
        {2, QStringLiteral("Indústria de Carnes Araçá S.A."), QStringLiteral("Carnes Araçá"),
         QStringLiteral("23.456.789/0001-01"), QColor(0x1f, 0x4e, 0x79), QColor(0xa9, 0xd1, 0x8e), true},
        {3, QStringLiteral("Cooperativa Agroindustrial Vale do Iguaçu"), QStringLiteral("Coop. Iguaçu"),
         QStringLiteral("34.567.890/0001-12"), QColor(0x2e, 0x6b, 0x30), QColor(0xff, 0xff, 0xff), false},
        {4, QStringLiteral("Matadouro Três Corações Ltda."), QStringLiteral("Três Corações"),
         QStringLiteral("45.678.901/0001-23"), QColor(0x5b, 0x2c, 0x6f), QColor(0xe8, 0xda, 0xef), true},
    };
    return companies;
}

const std::vector<DemoLine>& demoLines()
{
    static const std::vector<DemoLine> lines = {
        {1, 1, QStringLiteral("Desossa Bovinos 1"), true, QLatin1Char('D'), 40},
        {2, 1, QStringLiteral("Desossa Bovinos 2"), true, QLatin1Char('D'), 15},
        {3, 1, QStringLiteral("Desossa Suínos"), false, QLatin1Char('D'), 0},
        {4, 1, QStringLiteral("Abate Bovinos"), true, QLatin1Char('A'), 8},
        {5, 2, QStringLiteral("Desossa Traseiro"), true, QLatin1Char('D'), 12},
        {6, 2, QStringLiteral("Miúdos e Vísceras"), true, QLatin1Char('M'), 5},
        {7, 3, QStringLiteral("Desossa Iguaçu"), true, QLatin1Char('D'), 12},
        {8, 3, QStringLiteral("Cortes Especiais"), false, QLatin1Char('D'), 0},
        {9, 4, QStringLiteral("Desossa Três Corações"), true, QLatin1Char('D'), 8},
    };
    return lines;
}

const std::vector<DemoProduct>& demoProducts()
{
    static const std::vector<DemoProduct> products = {
        {QStringLiteral("10101"), QStringLiteral("Picanha Bovina Resfriada"), true, 18.0},
        {QStringLiteral("10102"), QStringLiteral("Contra-Filé Bovino"), true, 24.0},
        {QStringLiteral("10103"), QStringLiteral("Filé Mignon com Cordão"), true, 20.0},
        {QStringLiteral("10104"), QStringLiteral("Alcatra Completa"), true, 25.0},
        {QStringLiteral("10105"), QStringLiteral("Maminha da Alcatra"), true, 15.0},
        {QStringLiteral("10106"), QStringLiteral("Fraldinha"), true, 16.0},
        {QStringLiteral("10107"), QStringLiteral("Coxão Mole"), true, 27.0},
        {QStringLiteral("10108"), QStringLiteral("Coxão Duro"), true, 26.0},
        {QStringLiteral("10109"), QStringLiteral("Patinho"), true, 25.0},
        {QStringLiteral("10110"), QStringLiteral("Lagarto"), true, 22.0},
        {QStringLiteral("10111"), QStringLiteral("Músculo Traseiro"), true, 23.0},
        {QStringLiteral("10112"), QStringLiteral("Acém"), true, 26.0},
        {QStringLiteral("10113"), QStringLiteral("Paleta com Músculo"), true, 28.0},
        {QStringLiteral("10114"), QStringLiteral("Peito Bovino"), true, 24.0},
        {QStringLiteral("10115"), QStringLiteral("Cupim"), true, 19.0},
        {QStringLiteral("10116"), QStringLiteral("Costela Janela"), true, 29.0},
        {QStringLiteral("10117"), QStringLiteral("Aba de Filé"), true, 21.0},
        {QStringLiteral("10118"), QStringLiteral("Capa de Filé"), true, 20.0},
        {QStringLiteral("10119"), QStringLiteral("Miolo da Paleta"), true, 22.0},
        {QStringLiteral("10120"), QStringLiteral("Ponta de Agulha"), true, 27.0},
        {QStringLiteral("10121"), QStringLiteral("Músculo Dianteiro"), true, 23.0},
        {QStringLiteral("10122"), QStringLiteral("Carne Moída Congelada"), true, 20.0},
        {QStringLiteral("20101"), QStringLiteral("Língua Bovina"), false, 0.0},
        {QStringLiteral("20102"), QStringLiteral("Fígado Bovino"), false, 0.0},
        {QStringLiteral("20103"), QStringLiteral("Coração Bovino"), false, 0.0},
        {QStringLiteral("20104"), QStringLiteral("Rabo Bovino"), false, 0.0},
        {QStringLiteral("30101"), QStringLiteral("Sebo Industrial"), false, 0.0},
    };
    return products;
}

const std::vector<DemoDestination>& demoDestinations()
{
    static const std::vector<DemoDestination> destinations = {
        {1, QStringLiteral("Mercado Interno"), 1, 50},
        {2, QStringLiteral("Chile"), 2, 10},
        {3, QStringLiteral("China"), 3, 15},
        {4, QStringLiteral("União Europeia – Cota Hilton"), 4, 15},
        {5, QStringLiteral("Oriente Médio – Halal"), 2, 10},
    };
    return destinations;
}

const QStringList& demoCustomers()
{
    static const QStringList customers = {
        QStringLiteral("Supermercados Bom Preço"),       QStringLiteral("Rede Açaí de Açougues"),
        QStringLiteral("Distribuidora Pão de Mel"),      QStringLiteral("Churrascaria Fogo da Serra"),
        QStringLiteral("Atacadão São José"),             QStringLiteral("Exportadora Guaraní"),
        QStringLiteral("Comércio de Carnes Ipê"),        QStringLiteral("Mercearia Três Irmãos"),
        QStringLiteral("Importadora Valparaíso"),        QStringLiteral("Shanghai Food Trading"),
        QStringLiteral("Hamburger Fleischhandel"),       QStringLiteral("Al-Safa Alimentos Halal"),
    };
    return customers;
}

const QStringList& demoLabelers()
{
    static const QStringList users = {
        QStringLiteral("JSILVA"),  QStringLiteral("MSOUZA"),    QStringLiteral("APEREIRA"),
        QStringLiteral("RCOSTA"),  QStringLiteral("LFERREIRA"), QStringLiteral("CARAUJO"),
    };
    return users;
}

const QStringList& demoCollectors()
{
    static const QStringList users = {
        QStringLiteral("FGONCALVES"), QStringLiteral("TRIBEIRO"), QStringLiteral("PCONCEICAO"),
    };
    return users;
}

QList<int> restrictedCompanies()
{
    return {1, 3};
}

} // namespace server
