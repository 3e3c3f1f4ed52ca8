#include "common/dados_nfe.h"

#include <climits>
#include <cstdint>

#include "common/dados.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

TCADNFE* gCadNfe = nullptr;

// The module's codes are texts, the keys they name are INT columns.
int CodigoDoTexto(const std::string& texto, const char* oque) {
  const std::string t = rtl::Trim(texto);
  int64_t valor = 0;
  for (const char c : t) {
    if (c < '0' || c > '9' || valor > INT_MAX)
      throw rtl::Exception(std::string("Código de ") + oque + " inválido: '" + texto + "'.");
    valor = valor * 10 + (c - '0');
  }
  if (valor > INT_MAX)
    throw rtl::Exception(std::string("Código de ") + oque + " inválido: '" + texto + "'.");
  return static_cast<int>(valor);
}

// The codigo of the row a detail query follows; 0 while that query is closed or empty.
int CodigoCorrente(const db::TQuery& mestre) {
  return mestre.Active() && !mestre.IsEmpty() ? mestre.FieldByName("codigo").AsInteger() : 0;
}

void ParametroDadosNfe(db::TDataSet& d, const char* nome, int valor) {
  static_cast<db::TQuery&>(d).ParamByName(nome).SetAsInteger(valor);
}

const char* const kSqlNota =
    "select nota.*,\n"
    "  case nota.tipo when 0 then 'CONSUM.' when 1 then 'PREST. SERV.' else ' E1'\n"
    "    end as tiponota,\n"
    "  case nota.status when 'F' then 'Impressa' when 'C' then 'Cancelada'\n"
    "    else 'Para Imprimir' end as situacao,\n"
    "  pedido.condicao, pedido.troco,\n"
    "  cliente.razao, cliente.fantasia, cliente.tipo as fisicajuridica, cliente.origem,\n"
    "  cliente.ins_estadual as inscricao, cliente.ins_municipal, cliente.endereco as logradouro,\n"
    "  cliente.numero as num, cliente.cep, cliente.pis, cliente.cofins, cliente.csll,\n"
    "  cliente.fone1, cliente.complemento_e, cliente.complemento, cliente.alvara,\n"
    "  cliente.consum_final,\n"
    "  case when cliente.tipo = 0 then cliente.cnpj else cliente.cpf end as cnpj,\n"
    "  case when coalesce(cliente.email2, '') <> '' then cliente.email2\n"
    "    else cliente.email end as email,\n"
    "  cidade.sigla as cidade, cidade.nome as cidadeclie, cidade.uf as ufclie,\n"
    "  bairro.nome as bairro,\n"
    "  naturezanota.descricao as descnatureza, naturezanota.consumidor,\n"
    "  naturezanota.venda_internet, naturezanota.remessa, naturezanota.mostratributosnota,\n"
    "  transp.razao as nometransp,\n"
    "  case when transp.tipo = 0 then transp.cnpj else transp.cpf end as cnpj_transp,\n"
    "  transp.endereco as endtransp, cidtransp.nome as cidtransp, cidtransp.uf as uftransp,\n"
    "  bairrotransp.nome as bairrotransp, transp.email as email_transp,\n"
    "  notaref.chave_nfe as chave_nota_ref, notaref.dataemissao as datanotaref,\n"
    "  notaref.nota as numeronotaref,\n"
    "  pais.codigo as cod_pais, pais.nome as nomepais,\n"
    "  cidretirada.nome as retirada_nomecidade, cidretirada.uf as retirada_uf,\n"
    "  cidretirada.sigla as retirada_cidcod,\n"
    "  cidentrega.nome as entrega_nomecidade, cidentrega.uf as entrega_uf,\n"
    "  cidentrega.sigla as entrega_cidcod\n"
    "from nota\n"
    "left join pedido on pedido.codigo = nota.movimento\n"
    "left join cliente on cliente.codigo = nota.cliente\n"
    "left join cidade on cidade.codigo = cliente.cidade\n"
    "left join bairro on bairro.codigo = cliente.bairro\n"
    "left join naturezanota on naturezanota.codigo = nota.natureza\n"
    "left join transportadora on transportadora.codigo = nota.transportadora\n"
    "left join cliente transp on transp.codigo = transportadora.cliente\n"
    "left join cidade cidtransp on cidtransp.codigo = transp.cidade\n"
    "left join bairro bairrotransp on bairrotransp.codigo = transp.bairro\n"
    "left join nota notaref on notaref.codigo = nota.notareferenciada\n"
    "left join pais on pais.codigo = cliente.pais\n"
    "left join cidade cidretirada on cidretirada.codigo = nota.retirada_cidade\n"
    "left join cidade cidentrega on cidentrega.codigo = nota.entrega_cidade\n"
    "where nota.codigo = :nota";

// Lines with the same date keep the order they were written in.
const char* const kSqlItens =
    "select items_nota.*,\n"
    "  produto.nome as nomeproduto, produto.descricao as descproduto, produto.produzido,\n"
    "  produto.cod_gtin_ean, produto.cod_gtin_ean_trib, produto.dadosadicionais,\n"
    "  produto.base_icm, produto.base_subst, produto.class_fiscal, produto.servico,\n"
    "  produto.cod_fabrica, produto.anp, produto.descanp, produto.codif, produto.cenq,\n"
    "  produto.envia_origem_combustivel, produto.perc_glp, produto.perc_nat_nacional,\n"
    "  produto.perc_nat_importado, produto.valor_partida, produto.qliqadremicms,\n"
    "  produto.quantidade as qtdeproduto, produto.custo as custoproduto,\n"
    "  produto.medidaminima as medidaproduto,\n"
    "  produto.situa_tribut as cod_nbs, produto.situa_tribut_ipi as cclass_trib,\n"
    "  produto.situa_tribut_pis as indop,\n"
    "  unidade.descricao as descunidade,\n"
    "  unicontrole.descricao as descunicontrole, unicontrole.coeficiente as coef_unid_tribut,\n"
    "  natureza.cod as cfop,\n"
    "  case when coalesce(grupofiscal.ncm, '') <> '' then grupofiscal.ncm\n"
    "    else produto.cod_mercosul end as cod_mercosul,\n"
    "  grupofiscal.ncm, grupofiscal.ex,\n"
    "  tabela_cest.cest,\n"
    "  case items_nota.situacao when 0 then 'ESTERILIZADO' when 1 then 'REESTERILIZADO'\n"
    "    when 2 then 'PROCESSADO E ESTERILIZADO' end as descsituacao\n"
    "from items_nota\n"
    "left join produto on produto.codigo = items_nota.produto\n"
    "left join unidade on unidade.codigo = items_nota.unidade\n"
    "left join unidade unicontrole on unicontrole.codigo = produto.unidade_controle\n"
    "left join natureza on natureza.codigo = items_nota.natureza\n"
    "left join grupofiscal on grupofiscal.codigo = produto.grupofiscal\n"
    "left join tabela_cest on tabela_cest.codigo = produto.cest\n"
    "where items_nota.cod_nota = :nota\n"
    "order by items_nota.data, items_nota.codigo";

const char* const kSqlBaixasNota =
    "select baixas_nota.*, forma_pagto.descricao as descforma, cartao.descricao as desccartao,\n"
    "  cartao.tipo, cartao.codigo_bandeira, cartao.cnpj_bandeira\n"
    "from baixas_nota\n"
    "left join forma_pagto on forma_pagto.codigo = baixas_nota.form_pagto\n"
    "left join cartao on cartao.codigo = baixas_nota.cartao\n"
    "where baixas_nota.nota = :nota\n"
    "order by baixas_nota.codigo";

const char* const kSqlTotalItens =
    "select sum(quantidade * valor) as totalbruto, sum(desconto) as descontoitens\n"
    "from items_nota\n"
    "where cod_nota = :nota";

const char* const kSqlParcelas =
    "select parcela, vencimento, valor from parcelas_nota\n"
    "where nota = :nota\n"
    "order by parcela";

const char* const kSqlNotas =
    "select empresa, codigo, nota, status, tipo, saidaentrada, chave_nfe, nfe_xml,\n"
    "  nfe_xml_cancelamento\n"
    "from nota\n"
    "where tipo = 2 and empresa = :empresa\n"
    "  and dataemissao between :datainicial and :datafinal\n"
    "  and (saidaentrada = :saidaentrada or :saidaentrada = 'T')\n"
    "order by codigo";

const char* const kSqlManifestos =
    "select empresa, codigo, chave, xml, xml_cancelamento from manifesto order by codigo";

// The vehicle's columns, then the same of each trailer (reboque<n> of the vehicle).
std::string SqlManifesto() {
  std::string sql =
      "select manifesto.*, condutor.nome as nomecondutor, condutor.cpf as cpfcondutor,\n"
      "  cidcarga.nome as nomecidcarga, cidcarga.uf as ufcarga, cidcarga.sigla as codcarga,\n"
      "  ciddescarga.nome as nomeciddescarga, ciddescarga.uf as ufdescarga,\n"
      "  ciddescarga.sigla as coddescarga,\n"
      "  case manifesto.status when 'F' then 'Impressa/Enviada' when 'C' then 'Cancelada'\n"
      "    when 'D' then 'Denegada' when 'I' then 'Inutilizada' when 'A' then 'Para Imprimir'\n"
      "    end as situacao,\n"
      "  veiculo.codigo as codveiculo, veiculo.placa as placaveiculo, veiculo.kg as kgveiculo,\n"
      "  veiculo.m3 as m3veiculo, veiculo.descricao as descveiculo, veiculo.tara as taraveiculo,\n"
      "  veiculo.uf as ufveiculo, veiculo.rntrc, veiculo.renavam as renavamveiculo,\n"
      "  veiculo.rodado as rodadoveiculo, veiculo.carroceria as carroceriaveiculo";
  for (const char* n : {"1", "2", "3"}) {
    const std::string r = std::string("reboque") + n;
    sql += ",\n  " + r + ".codigo as cod" + r + ", " + r + ".placa as placa" + r + ", " + r +
           ".kg as kg" + r + ", " + r + ".m3 as m3" + r + ", " + r + ".descricao as desc" + r +
           ", " + r + ".tara as tara" + r + ", " + r + ".uf as uf" + r + ", " + r +
           ".renavam as renavam" + r + ", " + r + ".carroceria as carroceria" + r;
  }
  sql +=
      "\nfrom manifesto\n"
      "left join condutor on condutor.codigo = manifesto.condutor\n"
      "left join cidade cidcarga on cidcarga.codigo = manifesto.cidade_carga\n"
      "left join cidade ciddescarga on ciddescarga.codigo = manifesto.cidade_descarga\n"
      "left join veiculo on veiculo.codigo = manifesto.veiculo\n";
  for (const char* n : {"1", "2", "3"})
    sql += std::string("left join veiculo reboque") + n + " on reboque" + n +
           ".codigo = veiculo.reboque" + n + "\n";
  sql += "where manifesto.codigo = :manifesto";
  return sql;
}

const char* const kSqlDocumentosManifesto =
    "select cidade.sigla as codcidade, cidade.nome as nomecidade, cidade.uf,\n"
    "  cast(case manifesto_documentos.modelo when 'NFe' then nota.nota\n"
    "    when 'CTe' then conhecimento.numero end as unsigned) as nota,\n"
    "  case manifesto_documentos.modelo when 'CTe' then conhecimento.valor_receber\n"
    "    else nota.total end as total,\n"
    "  case manifesto_documentos.modelo when 'CTe' then conhecimento.peso\n"
    "    else nota.pesobruto end as pesobruto,\n"
    "  case manifesto_documentos.modelo when 'CTe' then conhecimento.peso\n"
    "    else nota.pesoliquido end as pesoliquido,\n"
    "  manifesto_documentos.chave, manifesto_documentos.modelo\n"
    "from manifesto_documentos\n"
    "left join cidade on cidade.codigo = manifesto_documentos.cidade\n"
    "left join nota on manifesto_documentos.modelo = 'NFe'\n"
    "  and nota.codigo = manifesto_documentos.nota\n"
    "left join conhecimento on manifesto_documentos.modelo = 'CTe'\n"
    "  and conhecimento.codigo = manifesto_documentos.conhecimento\n"
    "where manifesto_documentos.manifesto = :manifesto\n"
    "order by cidade.nome, manifesto_documentos.codigo";

const char* const kSqlUfManifesto =
    "select * from manifesto_uf where manifesto = :manifesto order by codigo";

const char* const kSqlOrdem =
    "select ordem_servico.codigo,\n"
    "  coalesce(equipamento.descricao, produto.nome) as nomeproduto,\n"
    "  marca.descricao as descmarca, modelo.descricao as descmodelo,\n"
    "  coalesce(equipamento.serie, series_produto.serie) as serie,\n"
    "  parcelas_pedido.parcela, parcelas_pedido.vencimento, parcelas_pedido.valor,\n"
    "  equipamento.patrimonio, equipamento.identificacao\n"
    "from ordem_servico\n"
    "left join equipamento on equipamento.codigo = ordem_servico.equipamento\n"
    "left join produto on produto.codigo = ordem_servico.produto\n"
    "left join marca on marca.codigo = equipamento.marca\n"
    "left join modelo on modelo.codigo = equipamento.modelo\n"
    "left join series_produto on series_produto.codigo = ordem_servico.serie\n"
    "left join parcelas_pedido on parcelas_pedido.pedido = ordem_servico.pedido\n"
    "where ordem_servico.pedido = :pedido\n"
    "order by ordem_servico.codigo, parcelas_pedido.parcela";

const char* const kSqlIbpt =
    "select aliquota_nacional, aliquota_importada, aliquota_estadual, aliquota_municipal,\n"
    "  vigenciainicio, vigenciafim, chave, fonte, versao\n"
    "from tabela_ibpt\n"
    "where ncm = :ncm and ex = :ex and empresa = :empresa\n"
    "order by vigenciafim desc limit 1";

}  // namespace

TCADNFE::TCADNFE() {
  if (gCadNfe) throw rtl::Exception("O módulo de dados da NF-e já foi criado.");
  db::TConnection& erp = Cad().erp;

  for (db::TQuery* q :
       {&nota, &itens, &qbaixas_nota, &qtotalitens, &qparcelas, &qmanifesto,
        &qdocumentos_manifesto, &quf_manifesto, &notas, &manifestos, &qordem, &qibpt,
        &qparametros, &qparametros_nota, &qcondicao, &qforma, &qtabela, &qcliente, &qcidade,
        &qbairro, &qatividade, &qorigem, &qproduto, &qTransportadora, &qfornecedor, &qmarca,
        &qunidade, &qnatureza, &qconta, &usuario, &qperfil, &ZQuery1, &log, &qaux})
    q->SetConnection(&erp);

  nota.SetSQL(kSqlNota);
  itens.SetSQL(kSqlItens);
  qbaixas_nota.SetSQL(kSqlBaixasNota);
  qtotalitens.SetSQL(kSqlTotalItens);
  qparcelas.SetSQL(kSqlParcelas);
  qmanifesto.SetSQL(SqlManifesto());
  qdocumentos_manifesto.SetSQL(kSqlDocumentosManifesto);
  quf_manifesto.SetSQL(kSqlUfManifesto);
  notas.SetSQL(kSqlNotas);
  manifestos.SetSQL(kSqlManifestos);
  qordem.SetSQL(kSqlOrdem);
  qibpt.SetSQL(kSqlIbpt);
  qparametros.SetSQL("select * from parametros where empresa = :empresa");
  qparametros.SetCachedUpdates(true);
  qparametros_nota.SetSQL("select * from parametros_nota where empresa = :empresa");
  qparametros_nota.SetCachedUpdates(true);

  qcondicao.SetSQL("select * from condicao order by descricao");
  qforma.SetSQL("select * from forma_pagto order by descricao");
  qtabela.SetSQL("select * from tabela_preco order by descricao");
  qcliente.SetSQL(
      "select codigo, razao, fantasia, forma_pagto, condicao, desconto, tabela_preco, usuario,\n"
      "  criador, nascimento\n"
      "from cliente");
  qcidade.SetSQL("select * from cidade order by nome");
  qbairro.SetSQL("select * from bairro order by nome");
  qatividade.SetSQL("select * from atividade");
  qorigem.SetSQL("select * from origem");
  qproduto.SetSQL(
      "select codigo, nome, ipi, servico, situa_tribut, unidade, base_icm from produto\n"
      "order by codigo");
  qTransportadora.SetSQL("select * from transportadora order by nome");
  qfornecedor.SetSQL("select * from fornecedor order by razao");
  qmarca.SetSQL("select * from marca");
  qunidade.SetSQL("select * from unidade");
  qnatureza.SetSQL("select * from natureza");
  qconta.SetSQL("select * from conta_banco");
  usuario.SetSQL("select * from usuario");
  qperfil.SetSQL("select * from perfil");
  ZQuery1.SetSQL("select * from setor");

  nota.BeforeOpen = [this](db::TDataSet& d) { notaBeforeOpen(d); };
  qtotalitens.BeforeOpen = [this](db::TDataSet& d) { qtotalitensBeforeOpen(d); };
  itens.BeforeOpen = [this](db::TDataSet& d) { itensBeforeOpen(d); };
  qbaixas_nota.BeforeOpen = [this](db::TDataSet& d) { qbaixas_notaBeforeOpen(d); };
  qmanifesto.BeforeOpen = [this](db::TDataSet& d) { qmanifestoBeforeOpen(d); };
  qdocumentos_manifesto.BeforeOpen = [this](db::TDataSet& d) {
    qdocumentos_manifestoBeforeOpen(d);
  };
  quf_manifesto.BeforeOpen = [this](db::TDataSet& d) { quf_manifestoBeforeOpen(d); };

  gCadNfe = this;
}

TCADNFE::~TCADNFE() {
  if (gCadNfe == this) gCadNfe = nullptr;
}

void TCADNFE::notaBeforeOpen(db::TDataSet& d) {
  ParametroDadosNfe(d, "nota", CodigoDoTexto(_cod_nota, "nota"));
}

void TCADNFE::qtotalitensBeforeOpen(db::TDataSet& d) {
  ParametroDadosNfe(d, "nota", CodigoDoTexto(_cod_nota, "nota"));
}

void TCADNFE::itensBeforeOpen(db::TDataSet& d) { ParametroDadosNfe(d, "nota", CodigoCorrente(nota)); }

void TCADNFE::qbaixas_notaBeforeOpen(db::TDataSet& d) {
  ParametroDadosNfe(d, "nota", CodigoCorrente(nota));
}

void TCADNFE::qmanifestoBeforeOpen(db::TDataSet& d) {
  ParametroDadosNfe(d, "manifesto", CodigoDoTexto(_cod_mdfe, "manifesto"));
}

void TCADNFE::qdocumentos_manifestoBeforeOpen(db::TDataSet& d) {
  ParametroDadosNfe(d, "manifesto", CodigoCorrente(qmanifesto));
}

void TCADNFE::quf_manifestoBeforeOpen(db::TDataSet& d) {
  ParametroDadosNfe(d, "manifesto", CodigoCorrente(qmanifesto));
}

TCADNFE& CADNFE() {
  if (!gCadNfe) throw rtl::Exception("O módulo de dados da NF-e não foi criado.");
  return *gCadNfe;
}

}  // namespace common
