// The cancellation CF-e (root CFeCanc): TCFeCanc, the request by which the point of sale asks
// the SAT device to cancel its last sale and the signed document the device returns; TCFeCancW
// writes it (application part or complete), TCFeCancR reads it back. Its group classes are
// the cancellation's own, distinct from the sale's. Texts are UTF-8. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/leitor_arvore.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/gerador_opcoes.h"

namespace dfe {
class TGerador;
}  // namespace dfe

namespace sat {

struct TInfCFeCanc : TMomentoEmissao {  // the moment of the cancelled sale
  double versao = 0;
  std::string ID;      // the cancellation's key, without "CFe"
  std::string chCanc;  // the cancelled sale's key, with its prefix
};

class TideCanc : public TMomentoEmissao {  // the moment of the cancellation
public:
  int cUF = 0, cNF = 0, modelo = 0, nserieSAT = 0, nCFe = 0, cDV = 0;
  std::string CNPJ, signAC, assinaturaQRCODE;
  int numeroCaixa = 0;
};

struct TEmitCanc {
  std::string CNPJ, xNome, xFant;
  TenderEmit EnderEmit;
  std::string IE, IM;
};

struct TInfAdicCanc {
  TobsFiscoCollection obsFisco;
};

class TCFeCanc {
public:
  TCFeCanc();
  ~TCFeCanc();
  TCFeCanc(const TCFeCanc&) = delete;
  TCFeCanc& operator=(const TCFeCanc&) = delete;

  std::string NomeArquivo;
  TInfCFeCanc infCFe;
  TideCanc ide;
  TEmitCanc Emit;
  struct {
    std::string CNPJCPF;
  } Dest;
  struct {
    Currency vCFe;
  } Total;
  TInfAdicCanc InfAdic;
  TSignature signature;

  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;

  const std::string& XMLOriginal() const { return xmlOriginal_; }
  std::string AsXMLString();
  // Reads the text into the model, then keeps it unchanged in XMLOriginal. Text that is not
  // a well-formed cancellation (as TCFe::SetXMLString, with the root CFeCanc) raises
  // dfe::ERUViXmlException before the model is touched; an impossible date raises
  // rtl::EConvertError. XMLOriginal is then unchanged.
  void SetXMLString(const std::string& valor);

  void Clear();
  // Keeps infCFe, the fixed ide fields (cUF, modelo, nserieSAT, CNPJ, signAC, numeroCaixa),
  // Emit and the options.
  void ClearSessao();

  // The writer's text (it writes its own UTF-8 declaration), stored in XMLOriginal.
  std::string GerarXML(bool apenasTagsAplicacao);
  bool LoadFromFile(const std::string& arquivo);
  bool SaveToFile(const std::string& arquivo);

private:
  std::string xmlOriginal_;
};

using TLoteCFeCancCollection = rtl::TOwnedCollection<TCFeCanc>;

class TCFeCancW {
public:
  explicit TCFeCancW(TCFeCanc& canc);
  ~TCFeCancW();
  TCFeCancW(const TCFeCancW&) = delete;
  TCFeCancW& operator=(const TCFeCancW&) = delete;

  dfe::TGerador& Gerador() { return *gerador_; }
  TCFeCanc& CFeCanc() { return canc_; }
  TGeradorOpcoes& Opcoes() { return opcoes_; }

  // The declaration and the document into Gerador().ArquivoFormatoXML(); true when no alert
  // was recorded.
  bool GerarXml(bool apenasTagsAplicacao);
  // The digits of infCFe.ID + "-can-cfe.xml".
  std::string ObterNomeArquivo() const;

private:
  std::unique_ptr<dfe::TGerador> gerador_;
  TCFeCanc& canc_;
  TGeradorOpcoes opcoes_;
};

class TCFeCancR {
public:
  explicit TCFeCancR(TCFeCanc& canc);
  ~TCFeCancR();
  TCFeCancR(const TCFeCancR&) = delete;
  TCFeCancR& operator=(const TCFeCancR&) = delete;

  dfe::TLeitorArvore& Leitor() { return *leitor_; }
  // Clears the model and reads Leitor().Arquivo() into it; true. Text that the core's parse
  // refuses, or whose root is not CFeCanc, raises dfe::ERUViXmlException with the model
  // untouched.
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitorArvore> leitor_;
  TCFeCanc& canc_;
};

}  // namespace sat
