// TNFeIniWriter: one note's model (TNFe) as the INI form of the NF-e/NFC-e that
// TNFeIniReader reads: one section per group, keys named after the layout's tags, numbered
// families for the lists ("Produto001", "pag002", "Lacre001002"), numbers and dates in the
// Brazilian regional form. The text begins with [infNFe], has no empty line and ends every
// line with CR LF; values that hold a line break or a "\x" escape are written with "\xHH"
// escapes, which the reader decodes. Lists are numbered without gaps; an inner list longer
// than its digits (a tenth presumed credit of an item, a thousandth seal of a volume) would
// give a name of another entry and is refused. The note is not owned; the writer keeps
// nothing between calls but its ModeloDF. Not for more than one thread at a time.
#pragma once

#include <string>

#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/xml/dfe_rtc_ini_writer.h"

namespace nfe {

struct TNFe;
struct TImposto;
struct TDetCollectionItem;
struct TEndereco;
struct TLocalRetiradaEntrega;

namespace intercambio {
class TEscritorIni;
}

class TNFeIniWriter : public TDFeRTCIniWriter {
public:
  explicit TNFeIniWriter(TNFe& nfe) : nfe_(nfe) {}

  TNFe& NFe() const { return nfe_; }
  // The document model of the tax-reform groups; moNFe on a new writer.
  TpcnModeloDF ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TpcnModeloDF v) { modeloDF_ = v; }

  // The note as INI text. ERUViNFeException "NFe Inconsistente para gerar INI. Chave
  // Inválida." when infNFe.ID holds no valid access key, and "NFe Inconsistente para gerar
  // INI. <group> com mais de <n> itens." for an inner list beyond its numbering; nothing is
  // returned then.
  std::string GravarIni();

private:
  using TEscritor = intercambio::TEscritorIni;

  void Gerar_Identificacao(const TEscritor& w) const;
  void Gerar_NFRef(const TEscritor& w) const;
  void Gerar_Emitente(const TEscritor& w) const;
  void Gerar_Endereco(const TEscritor& w, const std::string& sec, const TEndereco& e) const;
  void Gerar_Avulsa(const TEscritor& w) const;
  void Gerar_Destinatario(const TEscritor& w) const;
  void Gerar_Local(const TEscritor& w, const char* secao,
                   const TLocalRetiradaEntrega& local) const;
  void Gerar_autXML(const TEscritor& w) const;

  // Items (nfe_ini_writer_itens.cpp); position is zero-based.
  void GravarItens(const TEscritor& w) const;
  void GravarProduto(const TEscritor& w, const TDetCollectionItem& item, int posicao) const;
  void GravarDetalhesProduto(const TEscritor& w, const TDetCollectionItem& item,
                             int posicao) const;
  void GravarCombustivel(const TEscritor& w, const TDetCollectionItem& item,
                         int posicao) const;
  void GravarImpostoItem(const TEscritor& w, const TImposto& imposto, int posicao) const;
  void GravarICMS(const TEscritor& w, const TImposto& imposto, int posicao) const;
  void GravarPISCOFINS(const TEscritor& w, const TImposto& imposto, int posicao) const;

  void Gerar_Total(const TEscritor& w) const;
  void Gerar_Transporte(const TEscritor& w) const;
  void Gerar_Cobranca(const TEscritor& w) const;
  void Gerar_Pagamentos(const TEscritor& w) const;
  void Gerar_InfAdic(const TEscritor& w) const;
  void Gerar_Complementos(const TEscritor& w) const;
  void Gerar_procNFe(const TEscritor& w) const;

  TNFe& nfe_;
  TpcnModeloDF modeloDF_ = moNFe;
};

}  // namespace nfe
