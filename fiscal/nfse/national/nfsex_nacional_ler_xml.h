// TNFSeR_PadraoNacional: the national NFS-e (root NFSe with infNFSe and the DPS inside) or a
// DPS alone, read into the note; and the national INI form of a note (LerIni). The kind is
// told by the document's elements: an NFSe root, or an infNFSe under the root, is an issued
// note; a DPS root, or an infDPS under the root, a DPS; any other root raises, naming it.
// The text is parsed as it stands (white space and line breaks kept inside values; only the
// line-break mark of the three free texts becomes CR LF). Tolerant: a missing element reads
// as empty, 0 or the first value of its code; only an empty or unparsable text, another root
// and a cMotivoEmisTI outside its list raise. One reader per document, one thread.
#pragma once

#include <string>

#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace rtl {
class TMemIniFile;
}

namespace nfse {

struct TEndereco;
struct TIdentificacao;
struct TContato;
struct TValores;

class TNFSeR_PadraoNacional : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  bool LerXml() override;
  bool LerIni() override;
  // The Emitente section of the NFS-e form.
  virtual void LerIniEmitente(const rtl::TMemIniFile& ini);

protected:
  void LerInfNFSe(const dfe::TRUViXmlNode& raiz);
  void LerInfDPS(const dfe::TRUViXmlNode* no);
  void LerEmitente(const dfe::TRUViXmlNode* no);
  void LerValoresNFSe(const dfe::TRUViXmlNode* no);
  void LerPrestador(const dfe::TRUViXmlNode* no);
  void LerPessoa(const dfe::TRUViXmlNode* no, TIdentificacao& id, std::string& razao,
                 TEndereco& e, TContato& c, bool consultarMunicipio);
  void LerEndereco(const dfe::TRUViXmlNode* end, TEndereco& e, bool comPais);
  void LerServico(const dfe::TRUViXmlNode* no);
  void LerValores(const dfe::TRUViXmlNode* no);

private:
  void LerIniComum(const rtl::TMemIniFile& ini, bool formaNFSe);
  void LerIniValoresNFSe(const rtl::TMemIniFile& ini);
  void LerIniPessoa(const rtl::TMemIniFile& ini, const std::string& secao, TIdentificacao& id,
                    std::string& razao, TEndereco& e, TContato& c);
};

// Federal retentions named by tpRetPisCofins, added to INSS and IR (shared by both readings).
double RetencoesFederaisNacional(const TValores& v);

}  // namespace nfse
