// TCADNFE: the NF-e data module, whose queries feed the document builders. A builder makes
// one note current through _cod_nota (and one cargo manifest through _cod_mdfe), opens the
// queries and reads their fields by column name; the queries that follow the current note or
// manifest take their parameter when they open. Besides those: the tax-transparency rate of
// an NCM, the notes and manifests of a period for export, the company parameters and the
// lookup tables. Every query runs on the central data module's `erp` (TCad, dados.h), which
// must exist before this module and outlive it. One instance at a time, created right after
// TCad at start-up and reached through CADNFE(); creating it opens nothing. Main thread only.
#pragma once

#include <string>

#include "platform/db/query.h"

namespace common {

class TCADNFE {
public:
  // Points every query at Cad().erp and attaches the parameter handlers. rtl::Exception when
  // no TCad exists or another TCADNFE does.
  TCADNFE();
  ~TCADNFE();
  TCADNFE(const TCADNFE&) = delete;
  TCADNFE& operator=(const TCADNFE&) = delete;

  // nota.codigo of the current note and manifesto.codigo of the current manifest, as text.
  // Opening a query that follows them binds the text as an integer: "" binds 0 (no row);
  // anything but digits (blanks around them allowed) or a number above the INT range raises
  // rtl::Exception "Código de nota inválido: '<text>'." ("... de manifesto ...") and the
  // query stays closed.
  std::string _cod_nota;
  std::string _cod_mdfe;

  // --- The current note (":nota" bound when each opens) ---
  // nota.* with the order's condicao and troco, the client's columns (cnpj: CNPJ or CPF by
  // the client's tipo; email: email2 unless empty; cidade: its city's IBGE code, cidadeclie,
  // ufclie, bairro), the nature's, the carrier's, the referenced note's, the country's and
  // the pick-up and delivery cities'. A column of nota.* keeps its name; a joined namesake
  // comes as "<name>_1" (condicao_1 is the order's). :nota := _cod_nota.
  db::TQuery nota;
  // items_nota.* in line order with the product, units, CFOP (cfop), fiscal group (ncm_1,
  // ex; cod_mercosul the group's NCM, else the product's) and CEST. :nota := codigo of the
  // current `nota` row, 0 when `nota` is closed or empty.
  db::TQuery itens;
  // baixas_nota.* with descforma, desccartao and the card's tipo, codigo_bandeira,
  // cnpj_bandeira. :nota as `itens`.
  db::TQuery qbaixas_nota;
  // totalbruto (sum of quantidade × valor) and descontoitens over the note's items.
  // :nota := _cod_nota.
  db::TQuery qtotalitens;
  // parcela, vencimento, valor of parcelas_nota; :nota is the caller's.
  db::TQuery qparcelas;

  // --- The current manifest ---
  // manifesto.* with the driver, the loading and unloading cities, situacao, the vehicle and
  // its trailers 1 to 3. :manifesto := _cod_mdfe.
  db::TQuery qmanifesto;
  // Per document, by city name: codcidade, nomecidade, uf, nota (the NF-e or CT-e number),
  // total, pesobruto, pesoliquido (from nota for "NFe", from conhecimento for "CTe"),
  // chave, modelo. :manifesto := codigo of the current `qmanifesto` row (0 as for `itens`).
  db::TQuery qdocumentos_manifesto;
  // The route's states in order; :manifesto as `qdocumentos_manifesto`.
  db::TQuery quf_manifesto;

  // --- Queries whose parameters the caller sets ---
  // NF-e (tipo 2) of :empresa issued (dataemissao) from :datainicial to :datafinal, of the
  // direction :saidaentrada ("S", "E", or "T" for both).
  db::TQuery notas;
  // Every manifest: empresa, codigo, chave, xml, xml_cancelamento.
  db::TQuery manifestos;
  // The service order of the movement :pedido with its equipment or product and the
  // movement's instalments, one row per instalment.
  db::TQuery qordem;
  // The newest row (by vigenciafim) of tabela_ibpt for :ncm, :ex and :empresa.
  db::TQuery qibpt;
  // The rows of parametros and parametros_nota of :empresa, with cached updates.
  db::TQuery qparametros;
  db::TQuery qparametros_nota;

  // --- Lookups of whole tables ---
  db::TQuery qcondicao, qforma, qtabela;  // by description
  db::TQuery qcliente;                    // codigo, razao, fantasia and the sale defaults
  db::TQuery qcidade, qbairro;            // by name
  db::TQuery qatividade, qorigem;
  db::TQuery qproduto;  // codigo, nome, ipi, servico, situa_tribut, unidade, base_icm by code
  db::TQuery qTransportadora;  // by name
  db::TQuery qfornecedor;      // by company name
  db::TQuery qmarca, qunidade, qnatureza, qconta, usuario, qperfil;
  db::TQuery ZQuery1;  // the sectors

  // Free queries: the caller writes their SQL.
  db::TQuery log, qaux;

private:
  void notaBeforeOpen(db::TDataSet& d);
  void qtotalitensBeforeOpen(db::TDataSet& d);
  void itensBeforeOpen(db::TDataSet& d);
  void qbaixas_notaBeforeOpen(db::TDataSet& d);
  void qmanifestoBeforeOpen(db::TDataSet& d);
  void qdocumentos_manifestoBeforeOpen(db::TDataSet& d);
  void quf_manifestoBeforeOpen(db::TDataSet& d);
};

// The TCADNFE in existence; rtl::Exception when none was created.
TCADNFE& CADNFE();

}  // namespace common
