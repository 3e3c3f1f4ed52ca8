// TNFeXmlReader: reads the XML of one NF-e or NFC-e, layout 4.00 and, where an element
// differs, the older layouts 2.00, 3.00 and 3.10 (chosen by infNFe's versao), into a TNFe:
// a bare NFe element, or an authorised note wrapped in nfeProc (also named procNFe) with
// its protocol, which goes into NFe.procNFe. Reading is lenient: an absent group leaves the
// model as it was (only an absent dest changes it: the recipient becomes a non-contributor),
// and numbers that do not convert read as 0. The model is not cleared first; list readers
// append, except the note-level lists that the group readers name.
// Every failure raises and ends the read, leaving what was read so far in the model:
// rtl::Exception with the frame's messages ("Arquivo xml incorreto." and the rest, below),
// dfe::ERUViXmlException when the text does not parse, rtl::Exception "Valor string inválido
// para <type>: <text>" when an exact converter meets a code it does not list (an absent
// tpNF, tpImp, tpEmis, tpAmb, procEmi, indIEDest or PIS/COFINS CST among them), and
// rtl::EConvertError for a date that does not convert or an integer too long for its field;
// these conversion errors end with the element's path and the note's key or number, as
// "(elemento dest/indIEDest da NF-e 3524...)". The UTC offsets of the date-times are kept
// in the model (TIde's and the protocol's *Fuso), for the writer to write them back.
// The note is not owned and must outlive the reader. Not thread-safe: one reader, one note,
// one thread.
#pragma once

#include <string>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/dfe_rtc_xml_reader.h"

namespace nfe {

class TNFeXmlReader : public TDFeRTCXmlReader {
public:
  // `nfe` is the note to fill; null makes every read raise "Destino não informado, informe a
  // classe [TNFe] de destino.".
  explicit TNFeXmlReader(TNFe* nfe) : nfe_(nfe) {}

  TNFe* NFe() const { return nfe_; }

  // Parses Arquivo into Document (replacing the last document read) and reads its root
  // with LerElemento; true. An empty Arquivo raises "Arquivo xml da Nfe não carregado.".
  bool LerXml() override;

  // Reads one NFe element, or one nfeProc/procNFe element with its protocol, of any
  // document (the note list's way through a text that holds several notes: one reader and
  // one note per element, in document order). Any other element is taken as the NFe
  // element. An nfeProc without NFe reads only the protocol. True; failures as above:
  // "Arquivo xml incorreto." without infNFe, "Não encontrei o atributo: Id" / "...: versao"
  // without those attributes of infNFe, rtl::EConvertError for a versao that is no number,
  // "A tag <tpAmb> está ausente no grupo <infProt> do XML carregado." for a protocol
  // without tpAmb.
  bool LerElemento(const dfe::TRUViXmlNode& elemento);

protected:
  // "NF-e <key>" (or "NFC-e"), or "NF-e nº <number>" while the key is not known.
  std::string DocumentoLido() const override;

private:
  using TNo = const dfe::TRUViXmlNode*;

  double Versao() const { return nfe_->infNFe.Versao; }
  // Character and HTML entity references left in a name after parsing, decoded once more.
  static std::string DecodificarNome(const std::string& texto);

  // ---- Frame -------------------------------------------------------------------------------
  void Ler_protNFe(TNo no);
  void Ler_infNFe(TNo no);
  void Ler_infNFeSupl(TNo no);
  void Ler_infPAA(TNo no);

  // ---- Identification and parties ----------------------------------------------------------
  void Ler_ide(TNo no);
  void Ler_NFref(TNo no);
  void Ler_emit(TNo no);
  void Ler_enderEmit(TNo no);
  void Ler_avulsa(TNo no);
  void Ler_dest(TNo no);
  void Ler_enderDest(TNo no);
  void Ler_retirada(TNo no);
  void Ler_entrega(TNo no);
  void Ler_local(TNo no, TLocalRetiradaEntrega& local) const;
  void Ler_endereco(TNo no, TEndereco& endereco) const;
  void Ler_agropecuario(TNo no);

  // ---- Items and their taxes ---------------------------------------------------------------
  void Ler_det(TNo no);
  void Ler_prod(TNo no, TProd& prod) const;
  void Ler_DI(TNo no, TProd& prod) const;
  void Ler_detExport(TNo no, TProd& prod) const;
  void Ler_rastro(TNo no, TProd& prod) const;
  void Ler_veicProd(TNo no, TveicProd& veic) const;
  void Ler_med(TNo no, TProd& prod) const;
  void Ler_arma(TNo no, TProd& prod) const;
  void Ler_comb(TNo no, TComb& comb) const;
  void Ler_imposto(TNo no, TImposto& imposto) const;
  void Ler_ICMS(TNo no, TICMS& icms) const;
  void Ler_IPI(TNo no, TIPI& ipi) const;
  void Ler_PIS(TNo no, TPIS& pis) const;
  void Ler_COFINS(TNo no, TCOFINS& cofins) const;
  void Ler_ISSQN(TNo no, TISSQN& issqn) const;
  void Ler_obsItem(TNo no, TDetCollectionItem& item) const;

  // ---- Totals, transport, billing, payment and closing groups ------------------------------
  void Ler_total(TNo no);
  void Ler_transp(TNo no);
  void Ler_vol(TNo no);
  // Given infNFe: cobr, then the payments.
  void Ler_cobr(TNo infNFe);
  void Ler_pag(TNo no);
  void Ler_infIntermed(TNo no);
  void Ler_infAdic(TNo no);
  void Ler_exporta(TNo no);
  void Ler_compra(TNo no);
  void Ler_cana(TNo no);
  void Ler_infRespTec(TNo no);
  void Ler_infSolicNFF(TNo no);

  TNFe* nfe_;
};

}  // namespace nfe
