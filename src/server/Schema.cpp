#include "Schema.h"
#include "DirectDatabase.h"

// Declared types follow the production database: VARCHAR2 and CHAR keep text affinity,
// NUMBER numeric affinity, and DATE tells the engine to hand the REAL day count back as a
// date-time. Surrogate keys are INTEGER PRIMARY KEY so that they are the row id itself.
// Foreign keys are declared inside one schema only; SQLite cannot refer across attached files.

namespace server {

const QStringList& suiteSchemas()
{
    static const QStringList names = {
        QStringLiteral("zepra"),     QStringLiteral("zepra_fis"), QStringLiteral("zepra_pcp"),
        QStringLiteral("zepra_pec"), QStringLiteral("zepra_ven"),
    };
    return names;
}

const QStringList& tableStatements()
{
    static const QStringList statements = {
        // Session parameters that the host leaves for the module ("*BDE*" rows).
        QStringLiteral(R"(CREATE TABLE zepra.zepra_session (
            name     VARCHAR2(100) NOT NULL,
            c_value  VARCHAR2(4000),
            n_value  NUMBER))"),
        // Users log in with a salted hash of their password; never the password itself.
        QStringLiteral(R"(CREATE TABLE zepra.usuario (
            nome_usuario   VARCHAR2(30)  NOT NULL PRIMARY KEY,
            nome_completo  VARCHAR2(100) NOT NULL,
            senha_hash     VARCHAR2(200) NOT NULL,
            ativo          NUMBER(1) DEFAULT 1 NOT NULL CHECK (ativo IN (0, 1))))"),
        QStringLiteral(R"(CREATE TABLE zepra.usuario_empresa (
            nome_usuario    VARCHAR2(30) NOT NULL REFERENCES usuario (nome_usuario),
            codigo_empresa  NUMBER(4)    NOT NULL,
            PRIMARY KEY (nome_usuario, codigo_empresa)))"),
        QStringLiteral(R"(CREATE TABLE zepra.papel (
            nome_papel  VARCHAR2(30)  NOT NULL PRIMARY KEY,
            senha_hash  VARCHAR2(200) NOT NULL))"),
        QStringLiteral(R"(CREATE TABLE zepra.usuario_papel (
            nome_usuario  VARCHAR2(30) NOT NULL REFERENCES usuario (nome_usuario),
            nome_papel    VARCHAR2(30) NOT NULL REFERENCES papel (nome_papel),
            PRIMARY KEY (nome_usuario, nome_papel)))"),
        QStringLiteral(R"(CREATE TABLE zepra.mensagem_erro (
            codigo_erro  NUMBER(5)      NOT NULL PRIMARY KEY,
            mensagem     VARCHAR2(2000) NOT NULL))"),

        QStringLiteral(R"(CREATE TABLE zepra_fis.empresa (
            codigo_empresa  INTEGER PRIMARY KEY,
            razao_social    VARCHAR2(100) NOT NULL,
            nome_fantasia   VARCHAR2(60),
            cnpj            VARCHAR2(18),
            logotipo        BLOB))"),
        QStringLiteral(R"(CREATE TABLE zepra_fis.inconsistencia_contabilizacao (
            codigo_empresa  NUMBER(4)      NOT NULL,
            data            DATE           NOT NULL,
            chave           NUMBER(12),
            especie         VARCHAR2(60)   NOT NULL,
            documento       VARCHAR2(60),
            descricao_erro  VARCHAR2(4000) NOT NULL))"),

        QStringLiteral(R"(CREATE TABLE zepra_pec.destino_abate (
            id_destino_abate  INTEGER PRIMARY KEY,
            descricao         VARCHAR2(60) NOT NULL,
            formatacao_lote   NUMBER(2)    NOT NULL))"),

        QStringLiteral(R"(CREATE TABLE zepra_ven.produto (
            sequencial_produto   INTEGER PRIMARY KEY,
            codigo_produto       VARCHAR2(20)  NOT NULL UNIQUE,
            descricao            VARCHAR2(100) NOT NULL,
            utiliza_pre_pesagem  NUMBER(1) DEFAULT 0 NOT NULL CHECK (utiliza_pre_pesagem IN (0, 1)),
            peso_padrao          NUMBER(12,3)))"),
        QStringLiteral(R"(CREATE TABLE zepra_ven.ordem_venda (
            id_ordem_venda    INTEGER PRIMARY KEY,
            codigo_empresa    NUMBER(4)     NOT NULL,
            descricao         VARCHAR2(100) NOT NULL,
            id_destino_abate  NUMBER(10)    NOT NULL,
            data_emissao      DATE          NOT NULL))"),

        QStringLiteral(R"(CREATE TABLE zepra_pcp.linha_producao (
            id_linha_producao  INTEGER PRIMARY KEY,
            codigo_empresa     NUMBER(4)    NOT NULL,
            descricao          VARCHAR2(60) NOT NULL,
            ativa              NUMBER(1) DEFAULT 1 NOT NULL CHECK (ativa IN (0, 1)),
            tipo_processo      CHAR(1)      NOT NULL))"),
        // Production orders ("tabela PCP") are programmed for one line and one day.
        QStringLiteral(R"(CREATE TABLE zepra_pcp.tabela_pcp (
            id_tabela_pcp      INTEGER PRIMARY KEY,
            codigo_empresa     NUMBER(4)     NOT NULL,
            id_linha_producao  NUMBER(10)    NOT NULL REFERENCES linha_producao (id_linha_producao),
            descricao          VARCHAR2(100) NOT NULL,
            data_programacao   DATE          NOT NULL))"),
        QStringLiteral(R"(CREATE TABLE zepra_pcp.item_tabela_pcp (
            id_item_tabela_pcp  INTEGER PRIMARY KEY,
            id_tabela_pcp       NUMBER(10) NOT NULL REFERENCES tabela_pcp (id_tabela_pcp),
            sequencial_produto  NUMBER(10) NOT NULL,
            id_ordem_venda      NUMBER(10) NOT NULL,
            quantidade_caixas   NUMBER(10) DEFAULT 0 NOT NULL))"),
        // A separation lot is one pallet of one product; its sequence counts the product's
        // lots of the day in the company.
        QStringLiteral(R"(CREATE TABLE zepra_pcp.lote_separacao (
            id_lote_separacao   INTEGER PRIMARY KEY,
            codigo_empresa      NUMBER(4)  NOT NULL,
            sequencial_produto  NUMBER(10) NOT NULL,
            data_lote           DATE       NOT NULL,
            sequencia_lote      NUMBER(6)  NOT NULL))"),
        QStringLiteral(R"(CREATE TABLE zepra_pcp.pre_etiqueta (
            id_pre_etiqueta         INTEGER PRIMARY KEY,
            id_lote_separacao       NUMBER(10)   NOT NULL REFERENCES lote_separacao (id_lote_separacao),
            sequencia_etiqueta      NUMBER(6)    NOT NULL,
            sequencial_produto      NUMBER(10)   NOT NULL,
            id_tabela_pcp           NUMBER(10)   NOT NULL REFERENCES tabela_pcp (id_tabela_pcp),
            amostra                 CHAR(1) DEFAULT 'N' NOT NULL CHECK (amostra IN ('S', 'N')),
            data_criacao            DATE         NOT NULL,
            usuario_criacao         VARCHAR2(30) NOT NULL,
            peso_liquido            NUMBER(12,3) NOT NULL,
            data_coleta_amostra     DATE,
            usuario_coleta_amostra  VARCHAR2(30)))"),
        // Automatic-production records of a pre-label; those made from an input lot name it.
        QStringLiteral(R"(CREATE TABLE zepra_pcp.producao_automatica (
            id_producao_automatica  INTEGER PRIMARY KEY,
            id_pre_etiqueta         NUMBER(10)   NOT NULL REFERENCES pre_etiqueta (id_pre_etiqueta),
            id_lote_entrada         NUMBER(10),
            data_producao           DATE         NOT NULL,
            usuario                 VARCHAR2(30) NOT NULL))"),
        // Input-lot entries: the boxes of an input lot, each with its front label ("testeira").
        QStringLiteral(R"(CREATE TABLE zepra_pcp.lote_entrada (
            id_lote_entrada     NUMBER(10)   NOT NULL,
            numero_caixa        NUMBER(10)   NOT NULL,
            sequencial_produto  NUMBER(10)   NOT NULL,
            id_item_tabela_pcp  NUMBER(10)   NOT NULL,
            id_tabela_pcp       NUMBER(10)   NOT NULL,
            peso                NUMBER(12,3) NOT NULL,
            data_entrada        DATE         NOT NULL,
            PRIMARY KEY (id_lote_entrada, numero_caixa)))"),
    };
    return statements;
}

const QStringList& indexStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE INDEX zepra.ix_zepra_session_name ON zepra_session (name)"),
        QStringLiteral("CREATE INDEX zepra_fis.ix_inconsistencia_data ON inconsistencia_contabilizacao (data, especie)"),
        QStringLiteral("CREATE INDEX zepra_ven.ix_ordem_venda_destino ON ordem_venda (id_destino_abate)"),
        // Line list: active lines of a process type per company.
        QStringLiteral("CREATE INDEX zepra_pcp.ix_linha_empresa ON linha_producao (codigo_empresa, ativa, tipo_processo)"),
        // Order look-up and search: a line's orders programmed within a date range.
        QStringLiteral("CREATE INDEX zepra_pcp.ix_tabela_linha_data ON tabela_pcp (id_linha_producao, data_programacao)"),
        // The report's item join (order, product) and the sales-order look-up (sales order, order).
        QStringLiteral("CREATE INDEX zepra_pcp.ix_item_tabela_produto ON item_tabela_pcp (id_tabela_pcp, sequencial_produto, id_ordem_venda)"),
        QStringLiteral("CREATE INDEX zepra_pcp.ix_item_ordem_venda ON item_tabela_pcp (id_ordem_venda, id_tabela_pcp)"),
        QStringLiteral("CREATE UNIQUE INDEX zepra_pcp.ux_lote_sequencia ON lote_separacao (codigo_empresa, sequencial_produto, data_lote, sequencia_lote)"),
        // The report reads one line's samples of a date range: from the line's production orders
        // to their samples by date. Samples are a small share of the labels, so the index holds
        // them alone, with every column the report reads of them, so no table reads.
        QStringLiteral("CREATE INDEX zepra_pcp.ix_pre_etiqueta_amostra ON pre_etiqueta (id_tabela_pcp, data_criacao, "
                       "id_lote_separacao, sequencia_etiqueta, sequencial_produto, peso_liquido, usuario_criacao, "
                       "data_coleta_amostra, usuario_coleta_amostra, amostra) WHERE amostra = 'S'"),
        // The lot-format subquery walks every label of a lot; covering, so no table reads.
        QStringLiteral("CREATE INDEX zepra_pcp.ix_pre_etiqueta_lote ON pre_etiqueta (id_lote_separacao, id_tabela_pcp)"),
        QStringLiteral("CREATE INDEX zepra_pcp.ix_pre_etiqueta_tabela ON pre_etiqueta (id_tabela_pcp)"),
        // The outer join and the input-lot subqueries look up a label's records.
        QStringLiteral("CREATE INDEX zepra_pcp.ix_producao_pre_etiqueta ON producao_automatica (id_pre_etiqueta, id_lote_entrada)"),
        // The report's box and weight of a sample: an input lot's boxes of one item, without table reads.
        QStringLiteral("CREATE INDEX zepra_pcp.ix_lote_entrada_item ON lote_entrada (id_lote_entrada, sequencial_produto, "
                       "id_item_tabela_pcp, id_tabela_pcp, numero_caixa, peso)"),
    };
    return statements;
}

void createTables(DirectDatabase& db)
{
    db.execScript(tableStatements());
}

void createIndexes(DirectDatabase& db)
{
    db.execScript(indexStatements());
}

} // namespace server
