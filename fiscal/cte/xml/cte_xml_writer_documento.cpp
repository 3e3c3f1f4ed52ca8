// The document frame: model and layout of the generation, access key and Id, root element
// by model, processed wrapper, QR-code supplement, signature and protocol.
#include <cstring>
#include <string_view>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/cte/proc_cte.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/numbers.h"

namespace cte {

namespace {

struct TRaiz {
  const char* documento;
  const char* envoltorio;
  bool versaoNoDocumento;
};

TRaiz RaizDoModelo(TModeloCTe modelo) {
  switch (modelo) {
    case moGTVe:
      return {"GTVe", "GTVeProc", true};
    case moCTeOS:
      return {"CTeOS", "cteOSProc", true};
    case moCTeSimp:
      return {"CTeSimp", "cteSimpProc", false};
    case moCTe:
      break;
  }
  return {"CTe", "cteProc", false};
}

// Where `alvo` last stands in `texto`, searched from the end: the end of infCte is found
// without walking the document before it.
std::size_t UltimaPosicao(std::string_view texto, std::string_view alvo) {
  if (alvo.empty() || alvo.size() > texto.size()) return std::string_view::npos;
  std::size_t fim = texto.size() - alvo.size() + 1;  // the candidates are [0, fim)
  while (fim > 0) {
    const void* p = ::memrchr(texto.data(), alvo.front(), fim);
    if (p == nullptr) break;
    const auto pos = static_cast<std::size_t>(static_cast<const char*>(p) - texto.data());
    if (texto.compare(pos, alvo.size(), alvo) == 0) return pos;
    fim = pos;
  }
  return std::string_view::npos;
}

bool GerarAssinatura(dfe::TRUViTagAssinatura opcao, const dfe::TSignature& s) {
  const int preenchidos = !s.DigestValue.empty() + !s.SignatureValue.empty() +
                          !s.X509Certificate.empty();
  switch (opcao) {
    case dfe::taSempre:
      return true;
    case dfe::taNunca:
      return false;
    case dfe::taSomenteSeAssinada:
      return preenchidos == 3;
    case dfe::taSomenteParaNaoAssinada:
      return preenchidos == 0;
  }
  return false;
}

}  // namespace

bool TCTeXmlWriter::GerarXml() {
  ListaDeAlertas().Clear();
  TIde& ide = cte_.ide;

  bool ok = false;
  modeloDF_ = StrToModeloCTe(ok, std::to_string(ide.modelo));
  if (!ok) modeloDF_ = moCTe;
  versaoDF_ = DblToVersaoCTe(ok, cte_.infCTe.versao);
  if (ide.tpCTe == tcCTeSimp || ide.tpCTe == tcSubstCTeSimpl) modeloDF_ = moCTeSimp;

  const int tpEmis = rtl::StrToIntDef(dfe::TipoEmissaoToStr(ide.tpEmis), 0);
  chaveCTe_ = dfe::MontarChaveAcesso(ide.cUF, ide.dhEmi, cte_.emit.CNPJ, ide.serie, ide.nCT,
                                     tpEmis, ide.cCT, ide.modelo);
  cte_.infCTe.Id = "CTe" + chaveCTe_;
  ide.cDV = dfe::DigitoDaChave(chaveCTe_);
  ide.cCT = dfe::CodigoDaChave(chaveCTe_);

  dfe::TRUViXmlDocument& doc = Document();
  doc.Clear();
  const std::string versao = escrita::VersaoTexto(cte_.infCTe.versao);
  TNoXml elemento = GerarElementoDoDocumento(versao);
  dfe::TRUViXmlNode* documento = elemento.get();
  const bool autorizado = !cte_.procCTe.nProt.empty();
  if (autorizado) {
    TNoXml proc = CriarElemento(RaizDoModelo(modeloDF_).envoltorio, kNamespaceCTe);
    proc->SetAttribute("versao", versao);
    proc->AppendChild(std::move(elemento));
    doc.SetRoot(std::move(proc));
  } else {
    doc.SetRoot(std::move(elemento));
  }

  documento->AppendLeaf(GerarInfCte());

  EscreverFimDoDocumento(*documento);

  if (autorizado) doc.Root()->AppendChild(GerarProtCTe());
  return true;
}

TNoXml TCTeXmlWriter::GerarElementoDoDocumento(const std::string& versao) {
  const TRaiz raiz = RaizDoModelo(modeloDF_);
  TNoXml elemento = CriarElemento(raiz.documento, kNamespaceCTe);
  if (raiz.versaoNoDocumento) elemento->SetAttribute("versao", versao);
  return elemento;
}

void TCTeXmlWriter::EscreverFimDoDocumento(dfe::TRUViXmlNode& documento) {
  if (!cte_.infCTeSupl.qrCodCTe.empty()) {
    const auto nivel = AbrirNivel("infCTeSupl");
    TNoXml supl = CriarElemento("infCTeSupl");
    // The limits count the CDATA markers; the text goes as it is, without the text treatment.
    supl->AppendChild(EscreverCampo(dfe::tcStr, "ZX02", "qrCodCTe", 50, 1000, 1,
                                    dfe::EnvolverCDATA(cte_.infCTeSupl.qrCodCTe),
                                    "Texto com o QR-Code impresso no DACTE", false));
    documento.AppendChild(std::move(supl));
  }

  if (GerarAssinatura(Opcoes().GerarTagAssinatura, cte_.signature)) {
    cte_.signature.URI = "#CTe" + chaveCTe_;
    documento.AppendChild(EscreverAssinatura(cte_.signature));
  }
}

std::size_t TCTeXmlWriter::ReescreverFimDoTexto(std::string& assinado) {
  constexpr std::size_t kNada = std::string::npos;
  // Only the document GerarXml wrote without infCTeSupl and protCTe: its element holds infCte
  // and at most the Signature a signer put after it.
  const dfe::TRUViXmlNode* documento = Document().Root();
  if (documento == nullptr || !cte_.procCTe.nProt.empty() ||
      documento->Name() != RaizDoModelo(modeloDF_).documento)
    return kNada;
  const dfe::TRUViXMLNodeList& filhos = documento->Childrens();
  const int n = filhos.Count();
  if (n < 1 || n > 2 || filhos.Items(0)->Name() != "infCte" ||
      (n == 2 && filhos.Items(1)->Name() != "Signature"))
    return kNada;
  constexpr std::string_view kFimInfCte = "</infCte>";
  const std::size_t fimInfCte = UltimaPosicao(assinado, kFimInfCte);
  if (fimInfCte == kNada) return kNada;

  // The end is written by a writer of its own over the same model, so that the tree stays
  // as it is and only the end is saved as text: its document element holding only the end.
  TCTeXmlWriter fim(cte_);
  fim.Opcoes() = Opcoes();
  fim.SetPrefixoPadrao(PrefixoPadrao());
  fim.versaoDF_ = versaoDF_;
  fim.modeloDF_ = modeloDF_;
  fim.chaveCTe_ = chaveCTe_;
  TNoXml elemento = fim.GerarElementoDoDocumento(escrita::VersaoTexto(cte_.infCTe.versao));
  dfe::TRUViXmlNode& raiz = *elemento;
  fim.Document().SetRoot(std::move(elemento));
  fim.EscreverFimDoDocumento(raiz);
  const std::string texto = fim.Document().Xml();

  // The start tag of the document element must be the one the signed text opens with (after
  // its declaration), so that what stands before infCte's end tag is this tree's.
  const std::size_t aberto = texto.find('>');
  std::size_t inicio = assinado.find('<');
  while (inicio != kNada && assinado.compare(inicio, 2, "<?") == 0)
    inicio = assinado.find('<', inicio + 1);
  if (aberto == kNada || inicio == kNada || inicio > fimInfCte ||
      assinado.compare(inicio, aberto + 1, texto, 0, aberto + 1) != 0)
    return kNada;

  for (const std::string& alerta : fim.ListaDeAlertas()) ListaDeAlertas().Add(alerta);
  const std::size_t reescrito = fimInfCte + kFimInfCte.size();
  assinado.replace(reescrito, kNada, texto, aberto + 1, kNada);
  return reescrito;
}

}  // namespace cte
