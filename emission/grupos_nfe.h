// The groups that the NFC-e builder (gera_nfce.h) and the NF-e console's builders
// (console/gera_nfe.h) fill the same way from the rows of the NF-e data module (CADNFE): the
// authorisation data of a row already sent, the issuer, an item's import declaration, fuel,
// IBS/CBS and selective tax, the approximate taxes of the items, the export data and the
// tax-reform totals. Each reads the named columns of the datasets it is given (positioned on
// the row) and raises db::EDatabaseError for a missing column and the conversions' own
// rtl::Exception for an unknown code. Main thread only (the IEST look-up runs on Cad().erp).
#pragma once

#include <string>

#include "fiscal/nfe/model/conversao_nfe.h"

namespace db {
class TDataSet;
}

namespace nfe {
struct TNFe;
struct TEmit;
struct TEnderDest;
struct TDest;
struct TProd;
struct TDetCollectionItem;
struct TTotal;
struct TExporta;
}  // namespace nfe

namespace emission {

// parametros.tipoempresa as the issuer's regime: 0 Simples Nacional, 1 MEI, 2 and 3 normal,
// 4 Simples Nacional above the revenue limit; any other value gives `padrao`.
nfe::TpcnCRT CRTDoTipoEmpresa(int tipoempresa, nfe::TpcnCRT padrao);

// Origins 0, 3, 4 and 5 are national goods for the approximate taxes and the fuel's origin.
bool OrigemNacional(int origem);

// procNFe of a row that holds a key and is not held in contingency (chave_nfe, nfe_datarecibo,
// nfe_digval, nfe_motivo; nfe_protocolocan and 101 for a cancelled row, else nfe_protocolo and
// nfe_codstatus); nothing otherwise.
void PreencheAutorizacao(const db::TDataSet& nota, nfe::TNFe& n);

// Emit from the company's parametros row; IEST is the first inscricaost of `ufDestinatario`.
void PreencheEmitente(const db::TDataSet& parametros, const std::string& ufDestinatario,
                      nfe::TEmit& e);

// The recipient's address from the client's columns of the note query (cep, logradouro,
// num, the first 40 characters of complemento, bairro, cidade as the IBGE code, cidadeclie,
// ufclie, cod_pais and nomepais, Brazil when empty or 1058). The telephone fone1 goes always
// with `foneSempre`, else only with 8 digits or more.
void PreencheEnderecoDestinatario(const db::TDataSet& nota, bool foneSempre, nfe::TEnderDest& e);

// The recipient of an NFC-e row whose client has a document: the one in the client's
// `origem` (6 characters or more) with the name of column `colunaNome` and the address only
// when it is complete, else the client's own CNPJ/CPF with its razao and address. False,
// nothing filled, for a final consumer without a document.
bool PreencheDestinatarioNFCe(const db::TDataSet& nota, const char* colunaNome, bool foneSempre,
                              nfe::TDest& d);

// The final consumer's document and observation asked in the CPF/CNPJ boxes (the document's
// check digits validated, asked again until right); the note's recipient gets the document,
// its additional text the observation after a blank, and the row (nota.codigo of `nota`)
// cpf_cliente and dadosadicionais as typed. Nothing when the operator cancels the document.
void PerguntaConsumidor(const db::TDataSet& nota, nfe::TNFe& n);

// The units, value, quantities and unit values of an item line: commercial in the item's
// unit, taxable in the product's control unit when it differs (the quantity times the
// product's measure, three decimals; rtl::Exception when that is zero).
void PreencheQuantidades(const db::TDataSet& item, nfe::TProd& p);

// The import tax, and the values of PIS, PIS-ST, COFINS and COFINS-ST (their CSTs are the
// caller's), of a goods item.
void PreencheII(const db::TDataSet& item, nfe::TDetCollectionItem& det);
void PreenchePISCOFINS(const db::TDataSet& item, nfe::TDetCollectionItem& det);

// One DI with one addition for an incoming note from abroad that is not to a final
// consumer (nota: ufclie "EX", consum_final not "S", saidaentrada "E"); nothing otherwise.
void PreencheImportacao(const db::TDataSet& nota, nfe::TProd& p);

// comb of a fuel item (anp above 0). The origin entry is added when the product sends it
// (envia_origem_combustivel "S") or always with `sempreOrigem`.
void PreencheCombustivel(const db::TDataSet& item, const std::string& ufCliente,
                         const std::string& ufEmpresa, bool sempreOrigem, nfe::TProd& p);

// IBSCBS of an item with cst_ibs_cbs; ISel of an item with valoris above 0 (the caller tests).
// Each share's reduction goes only with a reduction above zero, the municipal one always
// with `reducaoMunicipalSempre` (the NF-e's rule).
void PreencheIBSCBS(const db::TDataSet& item, bool reducaoMunicipalSempre,
                    nfe::TDetCollectionItem& det);
void PreencheImpostoSeletivo(const db::TDataSet& item, nfe::TDetCollectionItem& det);

// ISTot, IBSCBSTot and vNFTot from the row's totals.
void PreencheTotaisReforma(const db::TDataSet& nota, nfe::TTotal& t);

// The export group of an outgoing note to a client outside Brazil (cod_pais not "1058").
void PreencheExportacao(const db::TDataSet& nota, nfe::TExporta& e);

// The approximate taxes of the items (tabela_ibpt through CADNFE.qibpt), summed as each item
// is built.
class TTributosAproximados {
public:
  // One item: its total at the national or imported federal rate by its origin (a text that
  // is not a number counts as `origemPadrao`) and at the state rate; the last item decides
  // the source text, which an item without rates or source empties.
  void Soma(const db::TDataSet& item, int empresa, const std::string& ufEmpresa,
            int origemPadrao);
  // " Tribut aprox R$:<federal> Federal e <state> Estadual <source>", or "" without a source.
  std::string Texto() const;
  const std::string& Fonte() const { return fonte_; }

private:
  long double federal_ = 0, estadual_ = 0;
  std::string fonte_;
};

}  // namespace emission
