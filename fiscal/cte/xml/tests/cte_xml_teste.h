// Helpers of the CT-e XML tests: a writer whose document-assembly groups (modal, billing,
// substitution, payments, totals, downloaders, technical contact, IBS/CBS) stand at their
// seam, the leaves of a document as (path, value) pairs for leaf-by-leaf comparisons, the
// losses of a document written back, and the reading of a fixture into a fresh model. Header-only, for the tests of fiscal/cte.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/proc_cte.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "platform/rtl/files.h"
#include "tests/support/folhas_xml.h"

namespace cte::exemplos {

// The groups of the document assembly are taken from a source infCte when one is given
// (copies of its elements, so a written document can be compared with the source) or are
// empty marker elements named after the group, so that their places can be seen.
class TEscritorTeste : public TCTeXmlWriter {
public:
  explicit TEscritorTeste(TCTe& cte, const dfe::TRUViXmlNode* infCteOrigem = nullptr)
      : TCTeXmlWriter(cte), origem_(infCteOrigem) {}

  using TCTeXmlWriter::AjustarMunicipioUF;
  using TCTeXmlWriter::GerarCompl;
  using TCTeXmlWriter::GerarDest;
  using TCTeXmlWriter::GerarDet;
  using TCTeXmlWriter::GerarDetGTV;
  using TCTeXmlWriter::GerarDocAnt;
  using TCTeXmlWriter::GerarEmit;
  using TCTeXmlWriter::GerarExped;
  using TCTeXmlWriter::GerarGCompraGov;
  using TCTeXmlWriter::GerarEndereco;
  using TCTeXmlWriter::GerarIde;
  using TCTeXmlWriter::GerarIE;
  using TCTeXmlWriter::GerarImp;
  using TCTeXmlWriter::GerarInfCarga;
  using TCTeXmlWriter::GerarInfCte;
  using TCTeXmlWriter::GerarInfCteAnu;
  using TCTeXmlWriter::GerarInfCteComp;
  using TCTeXmlWriter::GerarInfCteComp10;
  using TCTeXmlWriter::GerarInfCTeNorm;
  using TCTeXmlWriter::GerarInfDoc;
  using TCTeXmlWriter::GerarInfGTVe;
  using TCTeXmlWriter::GerarInfNFe;
  using TCTeXmlWriter::GerarInfPercurso;
  using TCTeXmlWriter::GerarInfServVinc;
  using TCTeXmlWriter::GerarObsCont;
  using TCTeXmlWriter::GerarOrigem;
  using TCTeXmlWriter::GerarPeri;
  using TCTeXmlWriter::GerarProtCTe;
  using TCTeXmlWriter::GerarReceb;
  using TCTeXmlWriter::GerarRem;
  using TCTeXmlWriter::GerarToma;
  using TCTeXmlWriter::GerarToma4;
  using TCTeXmlWriter::GerarVPrest;
  using TCTeXmlWriter::INSSObrigatorio;
  using TCTeXmlWriter::ObterTipoQtdRat;

  // An unlinked copy of `no` (its attributes and children) in this writer's document.
  TNoXml Copia(const dfe::TRUViXmlNode* no) {
    if (no == nullptr) return nullptr;
    TNoXml copia = CriarElemento(no->LocalName());
    for (const dfe::TRUViXmlAttribute& a : no->Attributes()) copia->SetAttribute(a.Name(), a.Content());
    copia->ImportXml(no->InnerXml());
    return copia;
  }

protected:
  TNoXml GerarInfModal() override { return Grupo({"infCTeNorm", "infModal"}, "infModal"); }
  TNoXml GerarInfModalSimp() override { return Grupo({"infModal"}, "infModal"); }
  TNoXml GerarCobr(const TCobr&) override {
    return ModeloDF() == moCTeSimp ? Grupo({"cobr"}, "cobr") : Grupo({"infCTeNorm", "cobr"}, "cobr");
  }
  TNoXml GerarInfCteSub(const TInfCteSub&) override {
    return ModeloDF() == moCTeSimp ? Grupo({"infCteSub"}, "infCteSub")
                                   : Grupo({"infCTeNorm", "infCteSub"}, "infCteSub");
  }
  TNoXml GerarPgtoVinc() override { return Grupo({"pgtoVinc"}, "pgtoVinc"); }
  TNoXml GerarTotal() override { return Grupo({"total"}, "total"); }
  TNosXml GerarAutXML() override {
    TNosXml nos;
    if (origem_ == nullptr) return nos;
    for (const dfe::TRUViXmlNode* aut : origem_->Childrens().FindAllAnyNs("autXML"))
      nos.push_back(Copia(aut));
    return nos;
  }
  TNoXml GerarInfRespTec() override { return Grupo({"infRespTec"}, "infRespTec"); }
  TNoXml GerarIBSCBS(const TIBSCBS&) override { return Grupo({"imp", "IBSCBS"}, "IBSCBS"); }

private:
  TNoXml Grupo(std::initializer_list<const char*> caminho, const char* marcador) {
    if (origem_ == nullptr) return CriarElemento(marcador);
    const dfe::TRUViXmlNode* no = origem_;
    for (const char* nome : caminho) no = no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
    return Copia(no);
  }

  const dfe::TRUViXmlNode* origem_;
};

// Every leaf element as "path=text" and every attribute as "path@name=value", in document
// order (the attributes of an element by name, their order meaning nothing); paths by local
// name from the given element.
inline void Folhas(const dfe::TRUViXmlNode& no, const std::string& caminho,
                   std::vector<std::string>& folhas) {
  const std::string aqui = caminho + "/" + no.LocalName();
  std::vector<std::string> atributos;
  for (const dfe::TRUViXmlAttribute& a : no.Attributes())
    atributos.push_back(aqui + "@" + a.Name() + "=" + a.Content());
  std::sort(atributos.begin(), atributos.end());
  folhas.insert(folhas.end(), atributos.begin(), atributos.end());
  bool temFilho = false;
  for (const dfe::TRUViXmlNode& filho : no.Childrens()) {
    if (filho.NodeType() != dfe::ntElement) continue;
    temFilho = true;
    Folhas(filho, aqui, folhas);
  }
  if (!temFilho) folhas.push_back(aqui + "=" + no.Content());
}

inline std::vector<std::string> Folhas(const std::string& xml) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  std::vector<std::string> folhas;
  Folhas(*doc.Root(), "", folhas);
  return folhas;
}

// "" when both texts have the same leaves; otherwise where they first differ.
inline std::string DiferencaFolhas(const std::string& esperado, const std::string& obtido) {
  const std::vector<std::string> a = Folhas(esperado);
  const std::vector<std::string> b = Folhas(obtido);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return "folha " + std::to_string(i) + ": esperado " + a[i] + ", obtido " + b[i];
  if (a.size() != b.size())
    return "esperadas " + std::to_string(a.size()) + " folhas, obtidas " + std::to_string(b.size()) +
           " (a primeira sobrando: " + (a.size() > n ? a[n] : b[n]) + ")";
  return "";
}

// The losses of writing `lido` back as `escrito`, one line each (tests/support/folhas_xml.h):
// with `comSchema` an optional element of value zero may be left out, as the CT-e 4.00
// schemas of kPacote say; without (a layout whose schema is not here) every leaf must come
// back. "" when nothing was lost.
inline std::string PerdasNaVolta(const std::string& lido, const std::string& escrito,
                                 bool comSchema) {
  static const qvtest::TEsquemaXsd kEsquema = [] {
    const std::string pasta = qvtest::SchemasDir() + "/" + kPacote;
    std::vector<std::string> arquivos;
    for (const std::string& a : rtl::FindFiles(pasta, "*.xsd")) arquivos.push_back(rtl::ExtractFileName(a));
    return qvtest::TEsquemaXsd(pasta, arquivos);
  }();
  static const qvtest::TEsquemaXsd kNenhum("", {});
  std::string perdas;
  for (const std::string& p : qvtest::PerdasDeFolhas(lido, escrito, comSchema ? kEsquema : kNenhum))
    perdas += p + "\n";
  return perdas;
}

// The fixture tests/fixtures/cte/xml/<nome> read into `cte`.
inline void LerFixture(const std::string& nome, TCTe& cte) {
  TCTeXmlReader leitor(&cte);
  leitor.SetArquivo(Fixture("xml/" + nome));
  leitor.LerXml();
}

}  // namespace cte::exemplos
