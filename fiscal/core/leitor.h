// The text-based reader of the older document layouts: it cuts groups out of an XML text by
// searching for their tags (rExtrai, on up to ten nested levels) and reads typed fields and
// attributes of the current group (Grupo). Tag names are compared without case in rCampo
// and exactly elsewhere. Outside text never makes it read out of bounds: a missing tag reads
// as empty; only a malformed date or time raises (rtl::EConvertError). Not thread-safe: one
// reader, one thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/dfe_conversao.h"  // TRUViTipoCampo
#include "fiscal/core/xml_base.h"       // TConteudoCampo

namespace rtl {
class TStringStream;
}

namespace dfe {

// The five predefined entities and character references decoded in one pass, so "&amp;lt;"
// gives "&lt;"; anything else after "&" stays as it is.
std::string DecodificarEntidadesDoLeitor(const std::string& s);
// A field's trimmed text read by a kind other than tcStr and tcEsp as rCampo reads it:
// numbers through LerConteudoNumerico, dates and times from fixed positions (0 when
// empty); a bad date raises rtl::EConvertError, a kind without a reading
// rtl::Exception("Tag <TAG> com conteúdo inválido. <text>").
TConteudoCampo LerCampoDoTexto(std::string texto, TRUViTipoCampo tipo, bool floatIsIntString,
                               std::string_view tag);

class TLeitor {
public:
  TLeitor();
  ~TLeitor();
  TLeitor(const TLeitor&) = delete;
  TLeitor& operator=(const TLeitor&) = delete;

  // The whole XML text (level 0).
  const std::string& Arquivo() const { return arquivo_; }
  void SetArquivo(std::string arquivo) { arquivo_ = std::move(arquivo); }
  // The group every rCampo and rAtributo reads: the last one cut or restored.
  const std::string& Grupo() const { return grupo_; }
  void SetGrupo(std::string grupo) { grupo_ = std::move(grupo); }
  // Decimal texts are digits with implied decimal places (false by default).
  bool FloatIsIntString() const { return floatIsIntString_; }
  void SetFloatIsIntString(bool valor) { floatIsIntString_ = valor; }

  // The file's lines, each followed by CR LF, become Arquivo (text that is not UTF-8 is read
  // as Windows-1252); true. A file that cannot be read raises rtl::EFOpenError.
  bool CarregarArquivo(const std::string& caminhoArquivo);
  // The stream's text becomes Arquivo (not UTF-8: read as Windows-1252); true.
  bool CarregarArquivo(const rtl::TStringStream& stream);

  // The item-th group (1-based) from its first start tag ("<tagInicio" followed by ">", ":"
  // or XML white space) to the end of the matching "</tagFim>" (tagFim defaults to
  // tagInicio) inside the group of level nivel - 1, trailing blanks removed; it becomes level
  // `nivel` and Grupo. "" (and an empty Grupo) when not found. nivel must be 1..10
  // (rtl::EArgumentOutOfRangeException).
  std::string rExtrai(int nivel, const std::string& tagInicio, const std::string& tagFim = "",
                      int item = 1);
  // The trimmed content of <tag> in Grupo (attributes allowed), by kind: tcStr with the XML
  // entities decoded, tcEsp as it stands, tcInt/tcInt64 from its digits, decimals as the DOM
  // readers read them, dates and times from fixed positions (0 when absent). With tagParada,
  // a tag that comes after "<tagParada>" reads as absent. A kind without a reading raises
  // rtl::Exception("Tag <TAG> com conteúdo inválido. <text>").
  TConteudoCampo rCampo(TRUViTipoCampo tipo, const std::string& tag,
                        const std::string& tagParada = "");
  // The text of "CNPJ", or of "CPF" when that is blank.
  std::string rCampoCNPJCPF(const std::string& tagParada = "");
  // The value of the attribute in Grupo (searched as `atributo` when it ends with "=",
  // otherwise as atributo + "=" or atributo + " "; from the position of `tag` when given and
  // found after the first match), between double quotes or apostrophes, with the entities
  // decoded unless it holds a CDATA section; "" when absent.
  std::string rAtributo(const std::string& atributo, const std::string& tag = "");

  // 1-based position of the last subStr in s; 0 when none.
  static int PosLast(const std::string& subStr, const std::string& s);

  // Pushes Grupo; GroupRestore makes the top Grupo again (Arquivo when none is stored) and
  // drops it when removeLast.
  void GroupStore();
  void GroupRestore(bool removeLast = true);

private:
  std::string arquivo_;
  std::string grupo_;
  bool floatIsIntString_ = false;
  std::array<std::string, 11> niveis_;
  std::vector<std::string> pilha_;
};

}  // namespace dfe
