#include "DemoGenerator.h"
#include "platform/db/CivilTime.h"
#include "Accounts.h"
#include "CompanyLogo.h"
#include "DatabaseFolder.h"
#include "DemoCatalog.h"
#include "DemoRandom.h"
#include "platform/config/DeploymentSettings.h"
#include "DirectDatabase.h"
#include "Schema.h"
#include "platform/db/DbError.h"
#include "platform/db/oracle/OracleDate.h"
#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace server {

namespace {

constexpr double kSampleRate = 0.11;          // share of pre-labels drawn as samples
constexpr double kCollectedRate = 0.6;        // samples with a collection record
constexpr double kInputLotRate = 0.7;         // samples traced to an input-lot box
constexpr double kInputOnlyRate = 0.03;       // samples whose only record names an input lot
constexpr double kMatchingBoxRate = 0.85;     // traced samples whose box is of their own item
constexpr double kSameWeightRate = 0.05;
constexpr double kExtraBoxRate = 0.3;         // input lots holding a box of another item too
constexpr double kUnrecordedRate = 0.1;       // other pre-labels without an automatic record
constexpr int kSalesOrdersPerCompany = 24;
constexpr int kShiftThreshold = 60;           // a line-day with this many labels runs two shifts

double dayCount(const QDate& day, int secondsOfDay)
{
    return db::sqlite::toDayCount(db::civilDateTime(day, QTime(0, 0).addSecs(secondsOfDay)));
}

struct OrderItem {
    qint64 id;
    int product;   // index into demoProducts()
    double nominal;
};

class DemoWriter {
public:
    DemoWriter(DirectDatabase& db, const DemoOptions& options)
        : db_(db), o_(options), rnd_(options.seed),
          order_(db.handle(), QStringLiteral("INSERT INTO zepra_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, "
                                             "id_linha_producao, descricao, data_programacao) VALUES (?1,?2,?3,?4,?5)")),
          item_(db.handle(), QStringLiteral("INSERT INTO zepra_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
                                            "sequencial_produto, id_ordem_venda, quantidade_caixas) VALUES (?1,?2,?3,?4,?5)")),
          lot_(db.handle(), QStringLiteral("INSERT INTO zepra_pcp.lote_separacao (id_lote_separacao, codigo_empresa, "
                                           "sequencial_produto, data_lote, sequencia_lote) VALUES (?1,?2,?3,?4,?5)")),
          label_(db.handle(), QStringLiteral("INSERT INTO zepra_pcp.pre_etiqueta (id_pre_etiqueta, id_lote_separacao, "
                                             "sequencia_etiqueta, sequencial_produto, id_tabela_pcp, amostra, data_criacao, "
                                             "usuario_criacao, peso_liquido, data_coleta_amostra, usuario_coleta_amostra) "
                                             "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)")),
          record_(db.handle(), QStringLiteral("INSERT INTO zepra_pcp.producao_automatica (id_producao_automatica, "
                                              "id_pre_etiqueta, id_lote_entrada, data_producao, usuario) "
                                              "VALUES (?1,?2,?3,?4,?5)")),
          entry_(db.handle(), QStringLiteral("INSERT INTO zepra_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                                             "sequencial_produto, id_item_tabela_pcp, id_tabela_pcp, peso, data_entrada) "
                                             "VALUES (?1,?2,?3,?4,?5,?6,?7)"))
    {
    }

    void referenceData(const config::DeploymentSettings& settings);
    void production();
    const DemoSummary& summary() const { return sum_; }

private:
    void lineDay(const DemoLine& line, const QDate& day, qint64 labels);
    void shift(const DemoLine& line, const QDate& day, int shiftNo, qint64 labels, int fromSec, int toSec);
    void sampleRecords(qint64 labelId, qint64 orderId, const std::vector<OrderItem>& items, size_t itemIndex,
                       double created, double net, const QString& user);
    void entry(qint64 inputLot, qint64 orderId, const OrderItem& item, double weight, double when);

    DirectDatabase& db_;
    DemoOptions o_;
    DemoRandom rnd_;
    Statement order_, item_, lot_, label_, record_, entry_;
    std::map<int, std::vector<qint64>> salesOrders_;          // by company
    std::map<std::tuple<int, int, qint64>, int> lotSequence_;   // company, product, day
    std::vector<int> preWeighed_;
    qint64 nextOrder_ = 1, nextItem_ = 1, nextLot_ = 1, nextLabel_ = 1, nextRecord_ = 1, nextInputLot_ = 1;
    qint64 nextBox_ = 100001;
    DemoSummary sum_;
};

void DemoWriter::referenceData(const config::DeploymentSettings& settings)
{
    Statement company(db_.handle(), QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, razao_social, "
                                                   "nome_fantasia, cnpj, logotipo) VALUES (?1,?2,?3,?4,?5)"));
    QList<int> allCompanies;
    for (const DemoCompany& c : demoCompanies()) {
        company.bind(1, c.code).bind(2, c.legalName).bind(3, c.tradeName).bind(4, c.cnpj);
        company.bind(5, c.hasLogo ? makeCompanyLogo(c.code, c.primary, c.secondary) : QByteArray()).run();
        allCompanies << c.code;
    }

    const QString mainUser = settings.userName.trimmed();
    addUser(db_, mainUser, QStringLiteral("Usuário de demonstração"), settings.password, allCompanies,
            {suiteRole}, o_.passwordIterations);
    const QString restricted = settings.restrictedUserName.trimmed().isEmpty() ? QStringLiteral("OPERADOR")
                                                                               : settings.restrictedUserName.trimmed();
    if (restricted.compare(mainUser, Qt::CaseInsensitive) != 0)
        addUser(db_, restricted, QStringLiteral("Operador de expedição"),
                settings.restrictedPassword.isEmpty() ? settings.password : settings.restrictedPassword,
                restrictedCompanies(), {suiteRole}, o_.passwordIterations);

    Statement destination(db_.handle(), QStringLiteral("INSERT INTO zepra_pec.destino_abate (id_destino_abate, "
                                                       "descricao, formatacao_lote) VALUES (?1,?2,?3)"));
    for (const DemoDestination& d : demoDestinations())
        destination.bind(1, d.id).bind(2, d.description).bind(3, d.lotFormat).run();

    Statement product(db_.handle(), QStringLiteral("INSERT INTO zepra_ven.produto (sequencial_produto, codigo_produto, "
                                                   "descricao, utiliza_pre_pesagem, peso_padrao) VALUES (?1,?2,?3,?4,?5)"));
    const auto& products = demoProducts();
    for (size_t i = 0; i < products.size(); ++i) {
        const DemoProduct& p = products[i];
        product.bind(1, qint64(i + 1)).bind(2, p.code).bind(3, p.description).bind(4, p.preWeighed ? 1 : 0);
        if (p.preWeighed) {
            product.bind(5, p.nominalWeight);
            preWeighed_.push_back(int(i));
        }
        product.run();
    }

    Statement line(db_.handle(), QStringLiteral("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, "
                                                "codigo_empresa, descricao, ativa, tipo_processo) VALUES (?1,?2,?3,?4,?5)"));
    for (const DemoLine& l : demoLines())
        line.bind(1, l.id).bind(2, l.company).bind(3, l.description).bind(4, l.active ? 1 : 0)
            .bind(5, QString(l.processType)).run();

    Statement sales(db_.handle(), QStringLiteral("INSERT INTO zepra_ven.ordem_venda (id_ordem_venda, codigo_empresa, "
                                                 "descricao, id_destino_abate, data_emissao) VALUES (?1,?2,?3,?4,?5)"));
    const QDate firstDay = o_.lastDay.addDays(1 - o_.days);
    qint64 nextSales = 1;
    for (const DemoCompany& c : demoCompanies()) {
        for (int i = 0; i < kSalesOrdersPerCompany; ++i) {
            int pick = rnd_.between(1, 100);
            int destination = demoDestinations().front().id;
            for (const DemoDestination& d : demoDestinations()) {
                if (pick <= d.share) {
                    destination = d.id;
                    break;
                }
                pick -= d.share;
            }
            const qint64 id = nextSales++;
            const QString customer = demoCustomers().at(rnd_.between(0, int(demoCustomers().size()) - 1));
            sales.bind(1, id).bind(2, c.code).bind(3, QStringLiteral("Pedido %1 - %2").arg(40000 + id).arg(customer))
                .bind(4, destination).bind(5, dayCount(firstDay.addDays(-rnd_.between(1, 10)), 0)).run();
            salesOrders_[c.code].push_back(id);
        }
    }
}

void DemoWriter::production()
{
    // Each (day, line) slot gets its share of the scale; cumulative rounding makes the
    // slots add up to exactly the scale.
    std::vector<const DemoLine*> producing;
    int totalShare = 0;
    for (const DemoLine& l : demoLines())
        if (l.active && l.share > 0) {
            producing.push_back(&l);
            totalShare += l.share;
        }
    const double slotTotal = double(o_.days) * totalShare;
    double cumulative = 0;
    qint64 done = 0;
    for (int d = 0; d < o_.days; ++d) {
        const QDate day = o_.lastDay.addDays(d + 1 - o_.days);
        for (const DemoLine* line : producing) {
            cumulative += line->share;
            const qint64 upTo = qint64(std::llround(double(o_.preLabels) * cumulative / slotTotal));
            lineDay(*line, day, upTo - done);
            done = upTo;
        }
    }
}

void DemoWriter::lineDay(const DemoLine& line, const QDate& day, qint64 labels)
{
    if (labels <= 0)
        return;
    constexpr int start = 6 * 3600, change = 15 * 3600, end = 24 * 3600 - 1;
    if (labels < kShiftThreshold) {
        shift(line, day, 1, labels, start, end);
        return;
    }
    shift(line, day, 1, labels / 2, start, change - 1);
    shift(line, day, 2, labels - labels / 2, change, end);
}

void DemoWriter::shift(const DemoLine& line, const QDate& day, int shiftNo, qint64 labels, int fromSec, int toSec)
{
    const qint64 orderId = nextOrder_++;
    const qint64 dayKey = day.toJulianDay();
    order_.bind(1, orderId).bind(2, line.company).bind(3, line.id)
        .bind(4, QStringLiteral("Programação %1 - %2 - Turno %3")
                     .arg(day.toString(QStringLiteral("dd/MM/yyyy")), line.description).arg(shiftNo))
        .bind(5, dayCount(day, 0)).run();
    ++sum_.productionOrders;

    // A handful of products, each item bound to one of the company's sales orders.
    std::vector<int> pool = preWeighed_;
    const int itemCount = std::min<int>(int(pool.size()), rnd_.between(4, 7));
    std::vector<OrderItem> items;
    const auto& sales = salesOrders_[line.company];
    for (int i = 0; i < itemCount; ++i) {
        const int pick = rnd_.between(i, int(pool.size()) - 1);
        std::swap(pool[size_t(i)], pool[size_t(pick)]);
        const int product = pool[size_t(i)];
        const qint64 itemId = nextItem_++;
        item_.bind(1, itemId).bind(2, orderId).bind(3, qint64(product + 1))
            .bind(4, sales.at(size_t(rnd_.between(0, int(sales.size()) - 1))))
            .bind(5, qint64(labels / itemCount)).run();
        items.push_back({itemId, product, demoProducts().at(size_t(product)).nominalWeight});
        ++sum_.items;
    }

    // Pallets of 24 to 48 boxes, one lot each; labels evenly spread over the shift so that the
    // last one of the day is made at 23:59:59.
    qint64 made = 0;
    while (made < labels) {
        const size_t itemIndex = size_t(rnd_.between(0, itemCount - 1));
        const OrderItem& item = items[itemIndex];
        const qint64 size = std::min<qint64>(labels - made, rnd_.between(24, 48));
        const qint64 lotId = nextLot_++;
        const int sequence = ++lotSequence_[{line.company, item.product, dayKey}];
        lot_.bind(1, lotId).bind(2, line.company).bind(3, qint64(item.product + 1)).bind(4, dayCount(day, 0))
            .bind(5, sequence).run();
        ++sum_.lots;
        const QString labeler = demoLabelers().at(rnd_.between(0, int(demoLabelers().size()) - 1));
        for (qint64 s = 1; s <= size; ++s, ++made) {
            const int second = labels == 1 ? fromSec
                                           : fromSec + int(std::llround(double(made) * (toSec - fromSec) / double(labels - 1)));
            const double created = dayCount(day, second);
            const double net = rnd_.weight(item.nominal - 2.5, item.nominal + 2.5);
            const bool sample = rnd_.chance(kSampleRate);
            const qint64 labelId = nextLabel_++;
            label_.bind(1, labelId).bind(2, lotId).bind(3, s).bind(4, qint64(item.product + 1)).bind(5, orderId)
                .bind(6, sample ? QStringLiteral("S") : QStringLiteral("N")).bind(7, created).bind(8, labeler)
                .bind(9, net);
            if (sample && rnd_.chance(kCollectedRate)) {
                label_.bind(10, created + rnd_.between(10, 240) / 1440.0);
                label_.bind(11, demoCollectors().at(rnd_.between(0, int(demoCollectors().size()) - 1)));
            }
            label_.run();
            ++sum_.preLabels;
            if (sample) {
                ++sum_.samples;
                sampleRecords(labelId, orderId, items, itemIndex, created, net, labeler);
            } else if (!rnd_.chance(kUnrecordedRate)) {
                record_.bind(1, nextRecord_++).bind(2, labelId).bindNull(3).bind(4, created).bind(5, labeler).run();
                ++sum_.automaticRecords;
            }
        }
    }
}

// A sample's automatic-production records: the weighing (no input lot) and, for most, the
// box of the input lot it was cut from. A few only carry the input lot.
void DemoWriter::sampleRecords(qint64 labelId, qint64 orderId, const std::vector<OrderItem>& items,
                               size_t itemIndex, double created, double net, const QString& user)
{
    const bool inputOnly = rnd_.chance(kInputOnlyRate);
    if (!inputOnly) {
        record_.bind(1, nextRecord_++).bind(2, labelId).bindNull(3).bind(4, created).bind(5, user).run();
        ++sum_.automaticRecords;
    }
    if (!inputOnly && !rnd_.chance(kInputLotRate))
        return;
    const qint64 inputLot = nextInputLot_++;
    record_.bind(1, nextRecord_++).bind(2, labelId).bind(3, inputLot).bind(4, created).bind(5, user).run();
    ++sum_.automaticRecords;

    const double received = created - rnd_.between(60, 360) / 1440.0;
    const OrderItem& other = items[(itemIndex + 1 + size_t(rnd_.between(0, int(items.size()) - 2))) % items.size()];
    if (rnd_.chance(kMatchingBoxRate)) {
        const double weight = rnd_.chance(kSameWeightRate) ? net : rnd_.weight(net - 0.8, net + 0.8);
        entry(inputLot, orderId, items[itemIndex], weight, received);
        if (rnd_.chance(kExtraBoxRate))
            entry(inputLot, orderId, other, rnd_.weight(other.nominal - 2.5, other.nominal + 2.5), received);
    } else {
        entry(inputLot, orderId, other, rnd_.weight(other.nominal - 2.5, other.nominal + 2.5), received);
    }
}

void DemoWriter::entry(qint64 inputLot, qint64 orderId, const OrderItem& item, double weight, double when)
{
    entry_.bind(1, inputLot).bind(2, nextBox_++).bind(3, qint64(item.product + 1)).bind(4, item.id).bind(5, orderId)
        .bind(6, weight).bind(7, when).run();
    ++sum_.inputEntries;
}

} // namespace

DemoSummary generateDemoDatabase(const QString& folder, const DemoOptions& options, const config::DeploymentSettings& settings)
{
    const QString missing = settings.missingCredentials();
    if (!missing.isEmpty())
        throw std::runtime_error(QStringLiteral("Deployment settings missing: %1").arg(missing).toStdString());
    if (options.preLabels < 0 || options.days < 1 || !options.lastDay.isValid())
        throw std::runtime_error("Invalid demo options: the scale must be 0 or more and the days 1 or more");
    if (hasSchemaFiles(folder))
        throw std::runtime_error(QStringLiteral("%1 already holds a database").arg(folder).toStdString());

    DemoSummary summary;
    try {
        DirectDatabase db(folder, suiteSchemas());
        db.setBulkLoad(true);
        db.begin();
        try {
            createSuiteTables(db, settings.rolePassword, options.passwordIterations);
            DemoWriter writer(db, options);
            writer.referenceData(settings);
            writer.production();
            summary = writer.summary();
            db.commit();
        } catch (...) {
            db.rollback();
            throw;
        }
        db.begin();
        createIndexes(db);
        db.exec(QStringLiteral("ANALYZE"));
        db.commit();
        db.setBulkLoad(false);
    } catch (...) {
        // The folder held no database before; leave none half made.
        removeSchemaFiles(folder);
        throw;
    }
    return summary;
}

} // namespace server
