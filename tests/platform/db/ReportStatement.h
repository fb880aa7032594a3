#pragma once
#include <QString>
#include <QStringList>

// The R212 report query, line by line as the report window holds it.
namespace test_fixture {

inline QString reportStatement()
{
    return QString::fromUtf8(R"sql(
select tmp.* ,
       SUBSTR( zepra_pcp.pkg_lote_separacao.ETIQUETA_LOTE( tmp.data_lote , tmp.codigo_produto , tmp.sequencia_lote ,tmp.formatacao_lote ), 1, 40 ) numero_lote  ,
       trim(user) usuario ,
       to_char ( :data_inicial, 'DD/MM/YYYY' ) || ' à ' || to_char ( :data_final, 'DD/MM/YYYY' ) p_data  ,
       sum(tmp.peso_liquido) over(partition by tmp.id_lote_separacao) peso_produzido ,
       count(1) over(partition by tmp.id_lote_separacao) quantidade_total_lote,
       case when nvl(tmp.peso,0) > 0 then
          tmp.peso_liquido - nvl(tmp.peso,0) else 0 end diferenca_peso
  from(
select distinct l.sequencia_lote ,
       l.data_lote ,
       pr.codigo_produto ,
       pr.codigo_produto || ' ' || pr.descricao descricao_produto ,
       p.sequencia_etiqueta ,
       p.id_pre_etiqueta ,
       lpad(pr.codigo_produto ,  9 , '0') || lpad(p.id_pre_etiqueta , 10 , '0') etiqueta ,
       p.data_criacao data_pre_etiqueta ,
       p.usuario_criacao usuario_pre_etiqueta ,
       p.peso_liquido ,
       p.data_coleta_amostra ,
       p.usuario_coleta_amostra  ,
       (select lte.numero_caixa from zepra_pcp.lote_entrada lte
         where lte.id_lote_entrada in (select pra.id_lote_entrada from zepra_pcp.producao_automatica pra
                                        where pra.id_pre_etiqueta = p.id_pre_etiqueta
                                          and pra.id_lote_entrada is not null
                                       )
           and lte.sequencial_produto = pr.sequencial_produto
           and lte.id_item_tabela_pcp = it.id_item_tabela_pcp
           and lte.id_tabela_pcp      = t.id_tabela_pcp        ) numero_caixa,
       (select lte.peso from zepra_pcp.lote_entrada lte
         where lte.id_lote_entrada in (select pra.id_lote_entrada from zepra_pcp.producao_automatica pra
                                        where pra.id_pre_etiqueta = p.id_pre_etiqueta
                                          and pra.id_lote_entrada is not null
                                       )
           and lte.sequencial_produto = pr.sequencial_produto
           and lte.id_item_tabela_pcp = it.id_item_tabela_pcp
           and lte.id_tabela_pcp      = t.id_tabela_pcp        ) peso,

       (select max(d.formatacao_lote)
        from zepra_pcp.pre_etiqueta p ,
             zepra_pcp.item_tabela_pcp it ,
             zepra_ven.ordem_venda ov ,
             zepra_pec.destino_abate d
        where p.id_lote_separacao = l.id_lote_separacao
          and it.id_tabela_pcp    = p.id_tabela_pcp
          and ov.id_ordem_venda   = it.id_ordem_venda
          and ov.id_destino_abate = d.id_destino_abate
          and it.sequencial_produto = l.sequencial_produto ) formatacao_lote  ,
       decode(:id_ordem_venda , 0 , '<Todas>' ,  ov.id_ordem_venda   || ' - ' || ov.descricao ) p_ov ,
       decode(:id_tabela_pcp , 0 , '<Todas>' ,   t.id_tabela_pcp   || ' - ' || t.descricao ) p_tabela_pcp ,
       decode(:codigo_produto , '0' , '<Todos>' ,   :codigo_produto   || ' - ' || pr.descricao ) p_produto ,
       li.id_linha_producao || ' - ' || li.descricao p_linha_producao  ,
       l.id_lote_separacao
  from zepra_pcp.pre_etiqueta p ,
       zepra_ven.produto pr ,
       zepra_pcp.lote_separacao l ,
       zepra_pcp.producao_automatica pa ,
       zepra_pcp.tabela_pcp t ,
       zepra_pcp.linha_producao li ,
       zepra_pcp.item_tabela_pcp it ,
       zepra_ven.ordem_venda ov
 where pr.sequencial_produto = p.sequencial_produto
   and l.id_lote_separacao   = p.id_lote_separacao
   and pa.id_pre_etiqueta(+) = p.id_pre_etiqueta
   and p.data_criacao        between trunc(:data_inicial) and trunc(:data_final) + 0.99999
   and t.id_tabela_pcp       = p.id_tabela_pcp
   and li.id_linha_producao  = t.id_linha_producao
   and li.id_linha_producao  = :id_linha_producao
   and pr.codigo_produto     = decode(:codigo_produto , '0' ,pr.codigo_produto , :codigo_produto )
   and t.id_tabela_pcp       = decode(:id_tabela_pcp , 0 ,t.id_tabela_pcp , :id_tabela_pcp )
   and it.id_tabela_pcp      = t.id_tabela_pcp
   and it.sequencial_produto = pr.sequencial_produto
   and p.amostra             = 'S'
   and pa.id_lote_entrada    is null
   and it.id_ordem_venda     = ov.id_ordem_venda
   and it.id_ordem_venda     = decode(:id_ordem_venda , 0 , it.id_ordem_venda , :id_ordem_venda )
   and ( ( (:filtra_sem_apontamento = 'S') and (p.data_coleta_amostra is null) ) or
           (:filtra_sem_apontamento = 'N') )
    ) tmp
    order by tmp.id_lote_separacao , tmp.sequencia_etiqueta
)sql").mid(1).chopped(1);
}

inline QStringList reportStatementLines()
{
    return reportStatement().split(QLatin1Char('\n'));
}

} // namespace test_fixture
