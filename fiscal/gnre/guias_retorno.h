// The guides the GNRE service returned, as the component keeps them for printing: a list of
// TGuiaRetorno, each owning one TGNRERetorno, read from a version-1 result text (fixed-width
// lines) or from the XML of a version-2.00 result (or a returned-guide file the result query
// stored). One list, one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/gnre/model/gnre.h"

namespace rtl {
class TStringList;
}

namespace gnre {

class TRUViGNRE;

struct TGuiaRetorno {
  TGNRERetorno GNRE;
  bool Confirmada = false;
  std::string Msg, Alertas, NomeArq;
};

class TGuiasRetorno {
public:
  explicit TGuiasRetorno(TRUViGNRE& owner);
  ~TGuiasRetorno();
  TGuiasRetorno(const TGuiasRetorno&) = delete;
  TGuiasRetorno& operator=(const TGuiasRetorno&) = delete;

  TRUViGNRE& RUViGNRE() const { return owner_; }
  TGuiaRetorno& Add();
  TGuiaRetorno& Insert(int index);
  // rtl::EArgumentOutOfRangeException outside 0..Count()-1.
  TGuiaRetorno& Items(int index) const;
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }

  // The file's text (UTF-8 when it declares so, else the 8-bit code page); rtl::EFOpenError
  // for a file that cannot be read.
  bool LoadFromFile(const std::string& caminhoArquivo);
  // A text holding guia versao="2.00" is read as XML, any other as version-1 lines. A text
  // above dfe::kTamanhoMaximoXml, or XML the core's safe parse refuses (DOCTYPE, truncated,
  // too deep), raises dfe::ERUViXmlException before anything is read.
  bool LoadFromString(const std::string& arquivo);

  // Each guide line (whatever its indentation) makes a returned guide of its own, with the
  // header read before it and the rejection lines of its sequence number; true
  // when a header or guide line was read. Without any, one empty guide is added and the
  // result is false. A number field that holds no number raises rtl::EConvertError.
  bool LerRetornoTXT(const rtl::TStringList& linhas);
  // One returned guide per guia element, with its rejection reasons; true.
  bool LerRetornoXML(const std::string& xml);

  // Through the component's guide printer: every guide, or one. rtl::Exception "Componente
  // GNREGuia não associado." without a printer.
  void Imprimir();
  void ImprimirPDF();
  void Imprimir(const TGuiaRetorno& guia);
  void ImprimirPDF(const TGuiaRetorno& guia);

private:
  TRUViGNRE& owner_;
  std::vector<std::unique_ptr<TGuiaRetorno>> itens_;
};

// The product description of a product code; the code in decimal for a code outside the
// table.
std::string DescricaoProdutoGNRE(int codigo);

// Adds one of the portal's rejection reasons to the guide's MotivosRejeicao.
void AcrescentarMotivoRejeicao(TGNRERetorno& guia, int codigo, const std::string& descricao);

// Why the guide is not a payable one ("" when it is): the portal refused it (a situation
// other than "0", or rejection reasons), or it has no bar code of 44 digits other than zeros.
// "Guia <id> não autorizada pelo portal GNRE: " + the portal's reasons, else what is missing.
std::string MotivoGuiaNaoAutorizada(const TGNRERetorno& guia);

}  // namespace gnre
