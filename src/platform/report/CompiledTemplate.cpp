#include "CompiledTemplate.h"
#include "ReportError.h"
#include <QHash>
#include <algorithm>

namespace report {
namespace {

class Compiler {
public:
    Compiler(const Template& layout, const QStringList& names, bool hasData)
        : layout_(layout), hasData_(hasData)
    {
        for (int i = 0; i < names.size(); ++i)
            if (!positions_.contains(names[i].toLower()))
                positions_.insert(names[i].toLower(), i);
    }

    int field(const QString& name, const QString& owner)
    {
        if (!hasData_)
            return -1;
        const auto it = positions_.constFind(name.toLower());
        if (it == positions_.cend())
            throw ReportError(QStringLiteral("O campo \"%1\" usado por \"%2\" não existe nos dados do relatório.")
                                  .arg(name, owner));
        use(*it);
        return *it;
    }

    CompiledBand band(const Band& band)
    {
        CompiledBand out{&band, {}};
        out.elements.reserve(band.elements.size());
        for (const Element& e : band.elements) {
            CompiledElement c{&e};
            if (const auto* text = std::get_if<DataText>(&e.kind)) {
                c.field = field(text->field, e.name);
            } else if (const auto* total = std::get_if<Total>(&e.kind)) {
                if (total->resetGroup != kWholeReport
                    && (total->resetGroup < 0 || total->resetGroup >= static_cast<int>(layout_.groups.size())))
                    throw ReportError(QStringLiteral("O total \"%1\" reinicia num grupo que não existe.").arg(e.name));
                TotalSlot slot{total->kind, -1, total->resetGroup};
                if (!total->field.isEmpty())
                    slot.field = field(total->field, e.name);
                else if (total->kind == TotalKind::Sum)
                    throw ReportError(QStringLiteral("O total \"%1\" não informa o campo a somar.").arg(e.name));
                c.total = static_cast<int>(result_.totals.size());
                result_.totals.push_back(slot);
            }
            out.elements.push_back(c);
        }
        return out;
    }

    CompiledTemplate run()
    {
        result_.pageHeader = band(layout_.pageHeader);
        for (const Group& g : layout_.groups) {
            const QString owner = g.name.isEmpty() ? QStringLiteral("grupo") : g.name;
            if (g.breakField.isEmpty())
                throw ReportError(QStringLiteral("O grupo \"%1\" não informa o campo de quebra.").arg(owner));
            result_.breakFields.push_back(field(g.breakField, owner));
            result_.outlineFields.push_back(g.outlineField.isEmpty() ? result_.breakFields.back()
                                                                     : field(g.outlineField, owner));
            std::vector<int> textFields;
            for (const QString& name : g.outlineTextFields)
                textFields.push_back(field(name, owner));
            result_.outlineTextFields.push_back(std::move(textFields));
            result_.groupHeaders.push_back(band(g.header));
            result_.groupFooters.push_back(band(g.footer));
        }
        result_.detail = band(layout_.detail);
        result_.summary = band(layout_.summary);
        result_.pageFooter = band(layout_.pageFooter);
        std::sort(result_.usedFields.begin(), result_.usedFields.end());
        return std::move(result_);
    }

private:
    void use(int position)
    {
        if (std::find(result_.usedFields.begin(), result_.usedFields.end(), position) == result_.usedFields.end())
            result_.usedFields.push_back(position);
    }

    const Template& layout_;
    bool hasData_;
    QHash<QString, int> positions_;
    CompiledTemplate result_;
};

} // namespace

CompiledTemplate CompiledTemplate::compile(const Template& layout, const QStringList& fieldNames, bool hasData)
{
    return Compiler(layout, fieldNames, hasData).run();
}

} // namespace report
