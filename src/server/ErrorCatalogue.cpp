#include "ErrorCatalogue.h"

namespace server {

const std::vector<CatalogueEntry>& errorCatalogue()
{
    static const std::vector<CatalogueEntry> entries = {
        {1, QStringLiteral("Registro já cadastrado no sistema.\nVerifique os dados informados.")},
        {54, QStringLiteral("O registro está sendo alterado por outro usuário.\nTente novamente em alguns instantes.")},
        {60, QStringLiteral("Conflito de acesso simultâneo ao registro.\nRepita a operação.")},
        {942, QStringLiteral("Tabela ou visão não encontrada ou sem permissão de acesso.")},
        {1013, QStringLiteral("Operação cancelada pelo usuário.")},
        {1017, QStringLiteral("Usuário ou senha inválidos.")},
        {1031, QStringLiteral("Privilégios insuficientes para executar a operação.")},
        {1400, QStringLiteral("Campo obrigatório não informado.")},
        {1407, QStringLiteral("Campo obrigatório não informado.")},
        {1427, QStringLiteral("A consulta encontrou mais de um registro onde apenas um era esperado.\n"
                              "Verifique os lançamentos relacionados.")},
        {1438, QStringLiteral("Valor maior que o permitido para o campo.")},
        {1722, QStringLiteral("Número inválido.")},
        {1830, QStringLiteral("Data inválida.")},
        {1843, QStringLiteral("Data inválida: mês inexistente.")},
        {1847, QStringLiteral("Data inválida: dia inexistente no mês.")},
        {1858, QStringLiteral("Data inválida: letra onde se esperava um número.")},
        {1861, QStringLiteral("Data em formato diferente do esperado.")},
        {1924, QStringLiteral("Acesso do sistema ao banco de dados não liberado para este usuário.")},
        {1979, QStringLiteral("Não foi possível liberar o acesso do sistema ao banco de dados.\n"
                              "Verifique a configuração da estação.")},
        {2291, QStringLiteral("Registro relacionado não encontrado no cadastro.")},
        {2292, QStringLiteral("Registro possui dependentes e não pode ser excluído.")},
        {3113, QStringLiteral("A conexão com o banco de dados foi perdida.\nEntre novamente no sistema.")},
        {3114, QStringLiteral("Sem conexão com o banco de dados.\nEntre novamente no sistema.")},
        {12154, QStringLiteral("Servidor de banco de dados não encontrado.\nVerifique a configuração da estação.")},
        {12541, QStringLiteral("Servidor de banco de dados fora do ar.\nTente novamente em alguns instantes.")},
        {12899, QStringLiteral("Texto maior que o permitido para o campo.")},
    };
    return entries;
}

} // namespace server
