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
#include "platform/rtl/strings.h"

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
  if (Desde300()) AlertarForaDoLeiaute();

  EscreverFimDoDocumento(*documento);

  if (autorizado) doc.Root()->AppendChild(GerarProtCTe());
  return true;
}

void TCTeXmlWriter::AlertarForaDoLeiaute() {
  const TInfCTeNorm& n = cte_.infCTeNorm;
  const TRodo& rodo = ModeloCTeSimp() ? cte_.infModal.rodo : n.rodo;
  const TAereo& aereo = ModeloCTeSimp() ? cte_.infModal.aereo : n.aereo;
  const TAquav& aquav = ModeloCTeSimp() ? cte_.infModal.aquav : n.aquav;
  const auto texto = [](const std::string& s) { return !rtl::Trim(s).empty(); };
  // Only the modal group the document writes.
  const dfe::TModal modal = cte_.ide.modal;
  const bool rodoviario = modal == dfe::mdRodoviario && !ModeloCTeOS();
  const bool aereo_ = modal == dfe::mdAereo;
  const bool aquaviario = modal == dfe::mdAquaviario;
  const bool ferroviario = modal == dfe::mdFerroviario && ModeloCTe();
  const TLocColeta& coleta = cte_.rem.locColeta;
  const TLocEnt& entrega = cte_.dest.locEnt;
  const struct {
    bool presente;
    const char* tag;
    const char* descricao;
  } kValores[] = {
      {cte_.ide.forPag != fpPago, "ide/forPag", "Indicador da forma de pagamento"},
      {texto(cte_.ide.refCTe), "ide/refCTE", "Chave de acesso do CT-e referenciado"},
      {texto(coleta.CNPJCPF) || texto(coleta.xNome) || texto(coleta.xLgr), "rem/locColeta",
       "Local da Coleta"},
      {texto(entrega.CNPJCPF) || texto(entrega.xNome) || texto(entrega.xLgr), "dest/locEnt",
       "Local de Entrega"},
      {ModeloCTe() && n.peri.Count() > 0, "infCTeNorm/peri", "Produtos Perigosos"},
      {rodoviario && rodo.dPrev != 0, "rodo/dPrev", "Data prevista de entrega"},
      {rodoviario && rodo.lota == ltSim, "rodo/lota", "Indicador de lotação"},
      {rodoviario && texto(rodo.CIOT), "rodo/CIOT",
       "Código Identificador da Operação de Transporte"},
      {rodoviario && rodo.valePed.Count() > 0, "rodo/valePed", "Valor do Vale-Pedagio"},
      {rodoviario && rodo.veic.Count() > 0, "rodo/veic", "Veiculos"},
      {rodoviario && rodo.lacRodo.Count() > 0, "rodo/lacRodo", "Grupo de lacres"},
      {rodoviario && rodo.moto.Count() > 0, "rodo/moto", "Informações do(s) Motorista(s)"},
      {aereo_ && texto(aereo.xLAgEmi), "aereo/xLAgEmi", "Identificação do Emissor"},
      {aereo_ && texto(aereo.IdT), "aereo/IdT", "Identificação Interna do Tomador"},
      {aereo_ && texto(aereo.natCarga.cIMP), "aereo/natCarga/cIMP", "Carga Especial"},
      {aquaviario && texto(aquav.nBooking), "aquav/nBooking", "Número do Booking"},
      {aquaviario && texto(aquav.nCtrl), "aquav/nCtrl", "Número de Controle"},
      {aquaviario && texto(aquav.prtEmb), "aquav/prtEmb", "Porto de Embarque"},
      {aquaviario && texto(aquav.prtTrans), "aquav/prtTrans", "Porto de Transbordo"},
      {aquaviario && texto(aquav.prtDest), "aquav/prtDest", "Porto de Destino"},
      {ferroviario && texto(n.ferrov.idTrem), "ferrov/idTrem", "Identificação do Trem"},
      {ferroviario && n.ferrov.vFrete != rtl::Currency(), "ferrov/vFrete",
       "Valor Total do Frete"},
      {ferroviario && n.ferrov.detVag.Count() > 0, "ferrov/detVag", "Identificação do vagão"},
      {ferroviario && n.ferrov.tpTraf != ttMutuo && n.ferrov.ferroEnv.Count() > 0,
       "ferrov/ferroEnv", "Ferrovias Envolvidas"},
  };
  const std::string mensagem =
      "Não previsto no leiaute " + VersaoCTeToStr(versaoDF_) + ": não gerado";
  for (const auto& v : kValores)
    if (v.presente) RegistrarAlerta("", v.tag, v.descricao, mensagem);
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
