// The RPS writer facade of the older NFS-e component. Each note owns one TNFSeW bound to its
// TNFSe; the facade holds exactly one layout writer (a TNFSeWClass), chosen by LayOutXML,
// which writes the note's RPS through the field writer `Gerador` and leaves there the text
// (ArquivoFormatoXML) and the alerts (ListaDeAlertas). The note sets every writer field
// again before each generation, since a writer keeps them while the family does not change.
//
// The layout writers themselves are made by CriarEscritorLayout, the one table of families
// (nfse_w_<family>.h). A caller may hand the facade another maker
// (tests, a set of writers of its own). Not thread-safe: one facade, one note, one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse_legacy/conversao.h"

namespace dfe {
class TGerador;
}

namespace nfse_legacy {

struct TNFSe;
class TNFSeW;
namespace detail {
class TProvedores;
}

// Options the layout writers carry for their callers; no writer reads them.
struct TGeradorOpcoes {
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  TnfseTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
};

// The base of every layout writer. Its public fields are the inputs every layout reads.
class TNFSeWClass {
public:
  // Bound to the facade's note; Gerador ignores "|?xml version|NFSe xmlns|infNFSe
  // versao|obsCont|obsFisco|" in the alerts' tag path.
  explicit TNFSeWClass(TNFSeW& facade);
  virtual ~TNFSeWClass();
  TNFSeWClass(const TNFSeWClass&) = delete;
  TNFSeWClass& operator=(const TNFSeWClass&) = delete;

  // The class name the refusals quote.
  virtual std::string ClassName() const { return "TNFSeWClass"; }
  // The file name of the written document. The base raises dfe::ERUViDFeException
  // ClassName() + ".ObterNomeArquivo, não implementado".
  virtual std::string ObterNomeArquivo();
  // Writes the RPS of NFSe into Gerador; true when no alert was recorded. The base raises
  // dfe::ERUViDFeException ClassName() + ".GerarXml, não implementado".
  virtual bool GerarXml();

  dfe::TGerador& Gerador() { return *gerador_; }
  TGeradorOpcoes& Opcoes() { return opcoes_; }
  TNFSeW& Facade() const { return facade_; }

  TNFSe* NFSe = nullptr;  // the document written; not owned
  TnfseProvedor Provedor = proNenhum;
  std::string Atributo;       // namespace attribute a writer builds for its root
  std::string Prefixo3;       // a second prefix some layouts use for parts of the document
  std::string Prefixo4;       // prefix of the document's elements
  std::string Identificador;  // name of the identifying attribute; "" when none
  std::string URL;            // namespace of the provider
  TVersaoNFSe VersaoNFSe = ve100;
  std::string DefTipos;       // types schema file, appended to URL by some writers
  std::string ServicoEnviar;  // send-lote schema file
  std::string QuebradeLinha = ";";
  std::string VersaoDados = "1.0";
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  // Offset of the date-times written with one; the note copies its configuration's here.
  dfe::TTimeZoneConf TimeZoneConf;

protected:
  // The steps every layout writer shares around its body, in this order:
  // clears the alerts and the text, and makes QuebradeLinha the field writer's line break.
  void IniciarGeracao();
  // The namespace attribute: with `defTiposDoServico` DefTipos first takes ServicoEnviar;
  // a DefTipos after a URL that does not end in "/" gets one; then Atributo becomes
  // ` xmlns:<Prefixo4 without its first ":">="URL DefTipos"`, or ` xmlns="..."` without a
  // prefix. Both fields keep what this leaves until the caller sets them again.
  void MontarAtributo(bool defTiposDoServico);
  // The TXT post-processing with NFSe->InfID.ID (no TXT layout: nothing changes) and the
  // result: true when no alert was recorded.
  bool ConcluirGeracao();
  // A field whose value is a credential (password, key, token): written as any text field,
  // but an alert about it never quotes the value.
  void CampoSigiloso(const std::string& id, const std::string& tag, int min, int max,
                     int ocorrencias, const std::string& valor, const std::string& descricao,
                     const std::string& atributo = "");
  bool Em(const detail::TProvedores& provedores) const;

private:
  TNFSeW& facade_;
  std::unique_ptr<dfe::TGerador> gerador_;
  TGeradorOpcoes opcoes_;
};

// Makes the writer of a family, bound to the facade.
using TCriarEscritorNFSe = std::function<std::unique_ptr<TNFSeWClass>(TLayOutXML, TNFSeW&)>;

// The component's writers by family: loNone and loElotech (no writer of their own) the base,
// whose GerarXml raises "TNFSeWClass.GerarXml, não implementado"; each other family its
// TNFSeW_<family> (nfse_w_<family>.h).
std::unique_ptr<TNFSeWClass> CriarEscritorLayout(TLayOutXML layout, TNFSeW& facade);

class TNFSeW {
public:
  // Bound to `nfse`, which outlives the facade; `criar` empty means CriarEscritorLayout.
  // Starts at loNone with a base writer.
  explicit TNFSeW(TNFSe& nfse, TCriarEscritorNFSe criar = {});
  ~TNFSeW();
  TNFSeW(const TNFSeW&) = delete;
  TNFSeW& operator=(const TNFSeW&) = delete;

  // loNone and a fresh base writer.
  void Clear();
  TLayOutXML LayOutXML() const { return layOutXML_; }
  // The same value keeps the current writer with all its fields; another one replaces it by
  // that family's writer, bound to NFSe.
  void SetLayOutXML(TLayOutXML valor);
  TNFSeWClass& NFSeWClass() const { return *escritor_; }
  TNFSe& NFSe() const { return nfse_; }
  // The current writer's GerarXml.
  bool GerarXml();

private:
  TNFSe& nfse_;
  TCriarEscritorNFSe criar_;
  TLayOutXML layOutXML_ = loNone;
  std::unique_ptr<TNFSeWClass> escritor_;
};

}  // namespace nfse_legacy
