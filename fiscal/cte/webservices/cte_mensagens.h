// The request and answer messages of three CT-e services: the situation query of one
// document by its key (TConsSitCTe, consSitCTe), and the voiding of a range of numbers
// (TinutCTe, inutCTe, with its answer TRetInutCTe, retInutCTe). The receipt query of an
// asynchronous batch is the shared consReci message (nfe::TConsReciDFe, suffix "CTe"). The
// services fill them and take the text as their body; the voiding is signed by its service.
// A stored voiding is read back into the component's TinutCTe for printing. Plain values;
// one thread.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "platform/rtl/datetime.h"

namespace cte {

class TConsSitCTe {
public:
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string chCTe;
  std::string Versao;
  // One line, no declaration: consSitCTe (namespace, then versao) with tpAmb, xServ
  // "CONSULTAR" and chCTe; values escaped.
  std::string GerarXML() const;
  // The key from its first pair of digits on + "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

class TRetInutCTe {
public:
  std::string versao;
  std::string Id;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string XmlRetorno;

  // Reads a retInutCTe (or the first infInut): versao, tpAmb, verAplic, cStat, xMotivo, cUF
  // and, only for cStat 102, the range, reception time and protocol; xJust from the first
  // infInut (the request's in a stored processed voiding); Id from the inutCTe's infInut.
  // False with the reason in MsgErro when neither group is there or a field does not read.
  bool LerXml();
  std::string MsgErro;
};

class TinutCTe {
public:
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  int cUF = 0;
  int ano = 0;  // two or four digits; GerarXML keeps two
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  std::string xJust;
  std::string ID;
  std::string Versao;
  TRetInutCTe RetInutCTe;
  dfe::TSignature signature;
  // The alerts of the last GerarXML, in the component's alert format.
  std::vector<std::string> Alertas;
  std::string FormatoAlerta;
  // The last request written.
  std::string XML;

  // ID := "ID" + cUF(2) + CNPJ letters and digits + modelo(2) + serie(3) + nCTIni(9) +
  // nCTFin(9); an ano above 2000 is stored less 2000; the request (infInut with tpAmb, xServ
  // "INUTILIZAR", cUF, ano, CNPJ, mod, serie, nCTIni, nCTFin, xJust; then the signature when
  // signature.URI is set) goes to XML. Never raises for content: each problem is an alert
  // (ID shorter than 39, invalid state code or CNPJ, nCTFin below nCTIni, a justification
  // outside 15..255) and the result is false; the text is complete all the same.
  bool GerarXML();
  // The file's text through LerXMLFromString.
  bool LerXML(const std::string& caminho);
  // Reads a stored inutCTe or procInutCTe: the request fields, its signature and the answer.
  bool LerXMLFromString(const std::string& xml);
  std::string MsgErro;
};

// Accents removed, XML special characters escaped, runs of blanks made one, line breaks
// made ";", trimmed: the justification as the voiding carries it.
std::string FiltrarJustificativa(const std::string& texto);

}  // namespace cte
