// TNFeIniReader: fills one note's model (TNFe) from the INI form of the NF-e/NFC-e: one
// section per group of layout 4.00 ([Identificacao], [Emitente], "Produto001", "ICMS001",
// [Total], [Transportador], "pag001"...), keys named after the layout's tags, with the older
// Portuguese section and key names still read beside them. The reader assigns what it reads
// and appends to the lists, and never clears anything: it expects a new note.
// LerIni raises rtl::Exception for an argument that is neither INI text nor an existing file,
// rtl::Exception "Valor string inválido para <type>: <text>" for a code outside its table
// (tpAmb and tpEmis, when absent, take the reader's Ambiente and tpEmis), rtl::EConvertError
// for a date or a strict integer that does not read; numbers and integers that do not read
// give their defaults. A failed read leaves what it had assigned. The note is not owned; the
// reader keeps nothing between calls. Not for more than one thread at a time.
#pragma once

#include <string>

#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/xml/dfe_rtc_ini_reader.h"

namespace nfe {

struct TNFe;
struct TImposto;
struct TDetCollectionItem;
struct TEndereco;
struct TLocalRetiradaEntrega;

namespace intercambio {
class TLeitorIni;
}

class TNFeIniReader : public TDFeRTCIniReader {
public:
  explicit TNFeIniReader(TNFe& nfe) : nfe_(nfe) {}

  TNFe& NFe() const { return nfe_; }
  // The layout version when [infNFe] has none; ve200 on a new reader.
  TpcnVersaoDF VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TpcnVersaoDF v) { versaoDF_ = v; }
  // The environment code (1 production, 2 homologation) and the emission-type code used when
  // [Identificacao] has no tpAmb / tpEmis; 0 on a new reader, which no table holds.
  int Ambiente() const { return ambiente_; }
  void SetAmbiente(int v) { ambiente_ = v; }
  int tpEmis() const { return tpEmis_; }
  void SettpEmis(int v) { tpEmis_ = v; }

  // The INI text, or the name of a file holding it, into NFe(). Always true; every failure
  // is an exception (above).
  bool LerIni(const std::string& AIniString);

private:
  using TLeitor = intercambio::TLeitorIni;

  void Ler_Identificacao(const TLeitor& l) const;
  void Ler_NFRef(const TLeitor& l) const;
  void Ler_Emitente(const TLeitor& l) const;
  void Ler_Endereco(const TLeitor& l, const std::string& sec, TEndereco& e) const;
  void Ler_Avulsa(const TLeitor& l) const;
  void Ler_Destinatario(const TLeitor& l) const;
  void Ler_Local(const TLeitor& l, const char* secao, TLocalRetiradaEntrega& local) const;
  void Ler_autXML(const TLeitor& l) const;

  // Items (nfe_ini_reader_itens.cpp).
  void LerItens(const TLeitor& l) const;
  void LerProduto(const TLeitor& l, const std::string& sec, TDetCollectionItem& item) const;
  void LerDetalhesProduto(const TLeitor& l, TDetCollectionItem& item, int n) const;
  void LerCombustivel(const TLeitor& l, TDetCollectionItem& item, int n) const;
  void LerImpostoItem(const TLeitor& l, TImposto& imposto, int n) const;
  void LerICMS(const TLeitor& l, TImposto& imposto, int n) const;
  void LerPISCOFINS(const TLeitor& l, TImposto& imposto, int n) const;

  void Ler_Total(const TLeitor& l) const;
  void Ler_Transporte(const TLeitor& l) const;
  void Ler_Cobranca(const TLeitor& l) const;
  void Ler_Pagamentos(const TLeitor& l) const;
  void Ler_InfAdic(const TLeitor& l) const;
  void Ler_Complementos(const TLeitor& l) const;

  TNFe& nfe_;
  TpcnVersaoDF versaoDF_ = ve200;
  int ambiente_ = 0;
  int tpEmis_ = 0;
};

}  // namespace nfe
