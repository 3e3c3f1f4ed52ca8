#include "fiscal/cte/eventos/env_evento_cte.h"

#include <memory>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/proc_cte.h"  // kNamespaceCTe
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

using TNoXmlEnvEvento = std::unique_ptr<dfe::TRUViXmlNode>;

constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kConteudoInvalido = "Conteúdo inválido";

std::string Digitos(int64_t valor, int minimo) {
  std::string s = rtl::IntToStr(valor);
  if (static_cast<int>(s.size()) < minimo) s.insert(0, minimo - s.size(), '0');
  return s;
}

// The detail group of each event type that has one, and the ID of its descEvento.
struct TGrupoPedido {
  dfe::RODAdUzodOrurov tipo;
  const char* grupo;
  const char* idDesc;
};

constexpr TGrupoPedido kGruposEnvEvento[] = {
    {dfe::teCCe, "evCCeCTe", "HP19"},
    {dfe::teCancelamento, "evCancCTe", "EP02"},
    {dfe::teEPEC, "evEPECCTe", "EP02"},
    {dfe::teMultiModal, "evRegMultimodal", "HP19"},
    {dfe::tePrestDesacordo, "evPrestDesacordo", "EP02"},
    {dfe::teGTV, "evGTV", "EP02"},
    {dfe::teComprEntrega, "evCECTe", "EP02"},
    {dfe::teCancComprEntrega, "evCancCECTe", "IP02"},
    {dfe::teCancPrestDesacordo, "evCancPrestDesacordo", "EP02"},
    {dfe::teInsucessoEntregaCTe, "evIECTe", "EP02"},
    {dfe::teCancInsucessoEntregaCTe, "evCancIECTe", "IP02"},
    {dfe::teVinculoPgto, "evVincPgto", "EP02"},
    {dfe::teCancVinculoPgto, "evCancVincPgto", "EP02"},
};

}  // namespace

TEventoCTe::TEventoCTe() = default;
TEventoCTe::~TEventoCTe() = default;

void TEventoCTe::Campo(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, const std::string& id,
                       const std::string& tag, int min, int max, int ocorrencias,
                       const dfe::TValorCampo& valor, const std::string& descricao) {
  grupo.AppendChild(EscreverCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao));
}

std::string TEventoCTe::DataHora(rtl::TDateTime dt, const std::string& UF,
                                 const dfe::TFusoLido& lido) const {
  if (dt == 0) return {};
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", dt, kPonto) +
         dfe::FusoHorarioDaUF(timeZoneConf_, UF, dt, lido);
}

bool TEventoCTe::GerarXml() {
  bool ok = false;
  versaoDF_ = StrToVersaoCTe(ok, versao_);
  ListaDeAlertas().Clear();
  Document().Clear();
  xmlEnvio_.clear();

  TInfEventoCollectionItem& item = evento_.Items(0);
  if (evento_.Count() > 1) {
    // One request carries one event: writing the first and dropping the rest would lose them.
    RegistrarAlerta("HP04", "eventoCTe", "Evento",
                    kMaximoOcorrencias + std::string("1 (") + std::to_string(evento_.Count()) +
                        " eventos informados)");
    return false;
  }

  TNoXmlEnvEvento raiz = CriarElemento("eventoCTe", kNamespaceCTe);
  raiz->SetAttribute("versao", versao_);
  dfe::TRUViXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  GerarInfEvento(*r, item);
  if (!item.signature.URI.empty()) r->AppendChild(EscreverAssinatura(item.signature));

  std::string xml = Document().Xml();
  std::string semQuebras;
  semQuebras.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\n') semQuebras += c;
  xmlEnvio_ = std::move(semQuebras);
  return true;
}

void TEventoCTe::GerarInfEvento(dfe::TRUViXmlNode& raiz, TInfEventoCollectionItem& item) {
  TInfEvento& e = item.InfEvento;
  const int digitosSeq = versaoDF_ == ve400 ? 3 : 2;
  e.Id = "ID" + e.TipoEvento() + dfe::ChaveSemPrefixo(e.chCTe) + Digitos(e.nSeqEvento, digitosSeq);
  if (e.Id.size() < 54) RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");

  TNoXmlEnvEvento inf = CriarElemento("infEvento");
  inf->SetAttribute("Id", e.Id);
  dfe::TRUViXmlNode& g = *inf;
  Campo(g, dfe::tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao());
  Campo(g, dfe::tcStr, "HP09", "tpAmb", 1, 1, 1, dfe::TpAmbToStr(e.tpAmb),
        "Identificação do Ambiente");
  std::string autor = rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ));
  if (autor.empty()) autor = dfe::CNPJCPFDaChave(e.chCTe);
  if (autor.size() == 14) {
    Campo(g, dfe::tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
    if (!dfe::CNPJValido(autor)) RegistrarAlerta("HP10", "CNPJ", "CNPJ(MF)", kConteudoInvalido);
  } else {
    Campo(g, dfe::tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF");
    if (!dfe::CPFValido(autor)) RegistrarAlerta("HP11", "CPF", "CPF", kConteudoInvalido);
  }
  Campo(g, dfe::tcStr, "HP12", "chCTe", 44, 44, 1, e.chCTe, "Chave do DFe");
  if (!dfe::ChaveAcessoValida(e.chCTe))
    RegistrarAlerta("HP12", "chCTe", "Chave do DFe", "Chave de CT-e inválida");
  Campo(g, dfe::tcStr, "HP13", "dhEvento", 1, 50, 1,
        DataHora(e.dhEvento, dfe::ObterUFPorCodigo(e.cOrgao()), e.dhEventoFuso));
  Campo(g, dfe::tcInt, "HP14", "tpEvento", 6, 6, 1, e.TipoEvento());
  Campo(g, dfe::tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento);
  GerarDetEvento(g, e);
  raiz.AppendChild(std::move(inf));
}

void TEventoCTe::GerarDetEvento(dfe::TRUViXmlNode& infEvento, const TInfEvento& evento) {
  TNoXmlEnvEvento det = CriarElemento("detEvento");
  det->SetAttribute("versaoEvento", versao_);
  const TGrupoPedido* grupo = nullptr;
  for (const TGrupoPedido& gp : kGruposEnvEvento)
    if (gp.tipo == evento.tpEvento) grupo = &gp;
  if (grupo != nullptr) {
    const TDetEvento& d = evento.detEvento;
    TNoXmlEnvEvento ev = CriarElemento(grupo->grupo);
    dfe::TRUViXmlNode& g = *ev;
    Campo(g, dfe::tcStr, grupo->idDesc, "descEvento", 4, 60, 1, evento.DescEvento());
    switch (evento.tpEvento) {
      case dfe::teCCe:
        GerarCCe(g, d);
        break;
      case dfe::teCancelamento:
        Campo(g, dfe::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        Campo(g, dfe::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        break;
      case dfe::teEPEC:
        GerarEPEC(g, d);
        break;
      case dfe::teMultiModal:
        Campo(g, dfe::tcStr, "EP03", "xRegistro", 15, 1000, 1, d.xRegistro);
        Campo(g, dfe::tcStr, "EP04", "nDoc", 1, 43, 0, d.nDoc);
        break;
      case dfe::tePrestDesacordo:
        Campo(g, dfe::tcStr, "EP03", "indDesacordoOper", 1, 1, 1, "1");
        Campo(g, dfe::tcStr, "EP04", "xObs", 15, 255, 1, d.xOBS);
        break;
      case dfe::teGTV:
        GerarGTV(g, d);
        break;
      case dfe::teComprEntrega:
        GerarEntrega(g, d, false);
        break;
      case dfe::teCancComprEntrega:
        Campo(g, dfe::tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
        Campo(g, dfe::tcStr, "IP04", "nProtCE", 15, 15, 1, d.nProtCE);
        break;
      case dfe::teCancPrestDesacordo:
        Campo(g, dfe::tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, d.nProt);
        break;
      case dfe::teInsucessoEntregaCTe:
        GerarEntrega(g, d, true);
        break;
      case dfe::teCancInsucessoEntregaCTe:
        Campo(g, dfe::tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
        Campo(g, dfe::tcStr, "IP04", "nProtIE", 15, 15, 1, d.nProtIE);
        break;
      case dfe::teVinculoPgto:
        GerarVincPgto(g, d);
        break;
      case dfe::teCancVinculoPgto:
        Campo(g, dfe::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        Campo(g, dfe::tcStr, "EP04", "nProtVincPgto", 15, 15, 1, d.nProtVincPgto);
        break;
      default:
        break;
    }
    det->AppendChild(std::move(ev));
  }
  infEvento.AppendChild(std::move(det));
}

void TEventoCTe::GerarCCe(dfe::TRUViXmlNode& g, const TDetEvento& d) {
  for (const TInfCorrecaoCollectionItem& c : d.infCorrecao) {
    TNoXmlEnvEvento no = CriarElemento("infCorrecao");
    Campo(*no, dfe::tcStr, "EP04", "grupoAlterado", 1, 20, 1, c.grupoAlterado);
    Campo(*no, dfe::tcStr, "EP05", "campoAlterado", 1, 20, 1, c.campoAlterado);
    Campo(*no, dfe::tcStr, "EP06", "valorAlterado", 1, 500, 1, c.valorAlterado);
    Campo(*no, dfe::tcInt, "EP07", "nroItemAlterado", 2, 2, 0, c.nroItemAlterado);
    g.AppendChild(std::move(no));
  }
  if (d.infCorrecao.Count() > 990)
    RegistrarAlerta("#1", "infCorrecao", "", kMaximoOcorrencias + std::string("990"));
  Campo(g, dfe::tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
}

void TEventoCTe::GerarIE(dfe::TRUViXmlNode& g, const char* id, const std::string& IE,
                         const std::string& UF) {
  if (IE.empty()) return;
  const std::string valor = rtl::Trim(IE) == "ISENTO" ? IE : rtl::OnlyNumber(IE);
  Campo(g, dfe::tcStr, id, "IE", 0, 14, 0, valor, "Inscrição Estadual");
  if (!dfe::IEValida(IE, UF)) RegistrarAlerta(id, "IE", "Inscrição Estadual", kConteudoInvalido);
}

void TEventoCTe::GerarEPEC(dfe::TRUViXmlNode& g, const TDetEvento& d) {
  Campo(g, dfe::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
  Campo(g, dfe::tcDe2, "EP05", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
  Campo(g, dfe::tcDe2, "EP05", "vICMSST", 1, 15, 1, d.vICMSST, "Valor do ICMS");
  Campo(g, dfe::tcDe2, "EP06", "vTPrest", 1, 15, 1, d.vTPrest, "Valor total da prestação do serviço");
  Campo(g, dfe::tcDe2, "EP07", "vCarga", 1, 15, 1, d.vCarga, "Valor total da mercadoria");

  TNoXmlEnvEvento toma = CriarElemento(versaoDF_ == ve200 ? "toma04" : "toma4");
  Campo(*toma, dfe::tcStr, "EP09", "toma", 1, 1, 1, TpTomadorToStr(d.toma), "Tomador do Serviço");
  Campo(*toma, dfe::tcStr, "EP10", "UF", 2, 2, 1, d.UF, "Sigla da UF");
  if (!dfe::UFValida(d.UF)) RegistrarAlerta("EP10", "UF", "Sigla da UF", kConteudoInvalido);
  toma->AppendChild(EscreverCampoCNPJCPF("EP11", "EP12", d.CNPJCPF, 1, true));
  GerarIE(*toma, "EP13", d.IE, d.UF);
  g.AppendChild(std::move(toma));

  Campo(g, dfe::tcStr, "EP14", "modal", 2, 2, 1, dfe::ModalToStrPcn(d.modal), "Tipo de Modal");
  Campo(g, dfe::tcStr, "EP15", "UFIni", 2, 2, 1, d.UFIni, "Sigla da UF");
  if (!dfe::UFValida(d.UFIni)) RegistrarAlerta("EP15", "UFIni", "Sigla da UF", kConteudoInvalido);
  Campo(g, dfe::tcStr, "EP16", "UFFim", 2, 2, 1, d.UFFim, "Sigla da UF");
  if (!dfe::UFValida(d.UFFim)) RegistrarAlerta("EP16", "UFFim", "Sigla da UF", kConteudoInvalido);
  if (versaoDF_ != ve200) {
    Campo(g, dfe::tcStr, "EP17", "tpCTe", 1, 1, 1, "0", "Tipo do Conhecimento");
    Campo(g, dfe::tcStr, "EP18", "dhEmi", 25, 25, 1, DataHora(d.dhEmi, d.UF, d.dhEmiFuso), "Data de emissão");
  }
}

void TEventoCTe::GerarParte(dfe::TRUViXmlNode& doc, const char* nome, const TInfRemDest& parte,
                            const char* const (&ids)[5]) {
  TNoXmlEnvEvento no = CriarElemento(nome);
  no->AppendChild(EscreverCampoCNPJCPF(ids[0], ids[1], parte.CNPJCPF, 1, true));
  GerarIE(*no, ids[2], parte.IE, parte.UF);
  Campo(*no, dfe::tcStr, ids[3], "UF", 2, 2, 1, parte.UF, "Sigla da UF");
  Campo(*no, dfe::tcStr, ids[4], "xNome", 2, 60, 1, parte.xNome, "Razão social ou Nome");
  doc.AppendChild(std::move(no));
}

void TEventoCTe::GerarGTV(dfe::TRUViXmlNode& g, const TDetEvento& d) {
  static const char* const kRem[5] = {"EP15", "EP16", "EP17", "EP18", "EP19"};
  static const char* const kDest[5] = {"EP21", "EP22", "EP23", "EP24", "EP25"};
  for (const TInfGTVCollectionItem& doc : d.infGTV) {
    TNoXmlEnvEvento no = CriarElemento("infGTV");
    dfe::TRUViXmlNode& n = *no;
    Campo(n, dfe::tcStr, "EP04", "nDoc", 20, 20, 1, doc.nDoc);
    Campo(n, dfe::tcStr, "EP05", "id", 20, 20, 1, doc.id);
    Campo(n, dfe::tcStr, "EP06", "serie", 3, 3, 0, doc.serie);
    Campo(n, dfe::tcStr, "EP07", "subserie", 3, 3, 0, doc.subserie);
    Campo(n, dfe::tcDat, "EP08", "dEmi", 10, 10, 1, doc.dEmi);
    Campo(n, dfe::tcInt, "EP09", "nDV", 1, 1, 1, doc.nDV);
    Campo(n, dfe::tcDe4, "EP10", "qCarga", 1, 15, 1, doc.qCarga);
    for (const TInfEspecieCollectionItem& e : doc.infEspecie) {
      TNoXmlEnvEvento esp = CriarElemento("infEspecie");
      Campo(*esp, dfe::tcStr, "EP12", "tpEspecie", 1, 1, 1, EspecieToStr(e.tpEspecie));
      Campo(*esp, dfe::tcDe2, "EP13", "vEspecie", 1, 15, 0, e.vEspecie);
      n.AppendChild(std::move(esp));
    }
    GerarParte(n, "rem", doc.rem, kRem);
    GerarParte(n, "dest", doc.dest, kDest);
    Campo(n, dfe::tcStr, "EP26", "placa", 7, 7, 0, doc.placa);
    Campo(n, dfe::tcStr, "EP27", "UF", 2, 2, 0, doc.UF);
    Campo(n, dfe::tcStr, "EP28", "RNTRC", 6, 8, 0, doc.RNTRC);
    g.AppendChild(std::move(no));
  }
  if (d.infGTV.Count() > 990)
    RegistrarAlerta("#1", "infGTV", "", kMaximoOcorrencias + std::string("990"));
}

void TEventoCTe::GerarInfEntrega(dfe::TRUViXmlNode& g, const TDetEvento& d) {
  for (const TInfEntregaCollectionItem& e : d.infEntrega) {
    TNoXmlEnvEvento no = CriarElemento("infEntrega");
    Campo(*no, dfe::tcStr, "EP12", "chNFe", 44, 44, 1, e.chNFe);
    g.AppendChild(std::move(no));
  }
  if (d.infEntrega.Count() > 2000)
    RegistrarAlerta("#1", "infEntrega", "", kMaximoOcorrencias + std::string("2000"));
}

void TEventoCTe::GerarEntrega(dfe::TRUViXmlNode& g, const TDetEvento& d, bool insucesso) {
  Campo(g, dfe::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
  if (!insucesso) {
    Campo(g, dfe::tcStr, "EP05", "dhEntrega", 25, 25, 1, DataHora(d.dhEntrega, d.UF, d.dhEntregaFuso),
          "Data de emissão");
    Campo(g, dfe::tcStr, "EP04", "nDoc", 2, 20, 1, d.nDoc);
    Campo(g, dfe::tcStr, "EP06", "xNome", 2, 60, 1, d.xNome);
    Campo(g, dfe::tcDe6, "EP07", "latitude", 1, 10, 0, d.latitude);
    Campo(g, dfe::tcDe6, "EP08", "longitude", 1, 11, 0, d.longitude);
    Campo(g, dfe::tcStr, "EP09", "hashEntrega", 28, 28, 1, d.hashEntrega);
    Campo(g, dfe::tcStr, "EP10", "dhHashEntrega", 25, 25, 1, DataHora(d.dhHashEntrega, d.UF, d.dhHashEntregaFuso),
          "Data de emissão");
  } else {
    Campo(g, dfe::tcStr, "EP05", "dhTentativaEntrega", 25, 25, 1,
          DataHora(d.dhTentativaEntrega, d.UF, d.dhTentativaEntregaFuso), "Data de emissão");
    Campo(g, dfe::tcInt, "EP04", "nTentativa", 3, 3, 0, d.nTentativa);
    Campo(g, dfe::tcStr, "EP06", "tpMotivo", 1, 1, 1, TpMotivoCTeToStr(d.tpMotivo));
    if (d.tpMotivo == tmOutro) Campo(g, dfe::tcStr, "EP07", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
    Campo(g, dfe::tcDe6, "EP08", "latitude", 1, 10, 0, d.latitude);
    Campo(g, dfe::tcDe6, "EP09", "longitude", 1, 11, 0, d.longitude);
    Campo(g, dfe::tcStr, "EP10", "hashTentativaEntrega", 28, 28, 0, d.hashTentativaEntrega);
    Campo(g, dfe::tcStr, "EP11", "dhHashTentativaEntrega", 25, 25, 0,
          DataHora(d.dhHashTentativaEntrega, d.UF, d.dhHashTentativaEntregaFuso));
  }
  GerarInfEntrega(g, d);
}

void TEventoCTe::GerarVincPgto(dfe::TRUViXmlNode& g, const TDetEvento& d) {
  Campo(g, dfe::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
  TNoXmlEnvEvento pgto = CriarElemento("pgto");
  pgto->SetAttribute("nPag", std::to_string(d.pgto.nPag));
  pgto->SetAttribute("idTransacao", d.pgto.idTransacao);
  Campo(*pgto, dfe::tcStr, "#44", "tpMeioPgto", 2, 2, 1, d.pgto.tpMeioPgto,
        "Meio de pagamento utilizado");
  Campo(*pgto, dfe::tcStr, "#44", "CNPJReceb", 14, 14, 1,
        rtl::UpperCase(rtl::OnlyAlphaNum(d.pgto.CNPJReceb)), "CNPJ do recebedor do pagamento");
  Campo(*pgto, dfe::tcStr, "#44", "CNPJBasePSP", 8, 8, 1,
        rtl::UpperCase(rtl::OnlyAlphaNum(d.pgto.CNPJBasePSP)),
        "CNPJ base da instituição financeira");
  g.AppendChild(std::move(pgto));
}

// ---- File names ------------------------------------------------------------------------------

std::string TEventoCTe::ObterNomeArquivo(dfe::RODAdUzodOrurov tipoEvento) const {
  const auto chave = [&] {
    const std::string c = rtl::Trim(evento_.Items(0).InfEvento.chCTe);
    // A key taken from outside data must not carry a path into the name.
    if (c.size() != 44 || !rtl::StrIsNumber(c))
      throw EventoException("Chave de acesso inválida para o nome do arquivo: \"" + c + "\"");
    return c;
  };
  const std::string lote = std::to_string(idLote_);
  switch (tipoEvento) {
    case dfe::teCCe:
      return lote + "-cce.xml";
    case dfe::teCancelamento:
    case dfe::teCancSubst:
      return lote + "-can-eve.xml";
    case dfe::teManifDestConfirmacao:
    case dfe::teManifDestCiencia:
    case dfe::teManifDestDesconhecimento:
    case dfe::teManifDestOperNaoRealizada:
      return lote + "-man-des.xml";
    case dfe::teEPEC:
      return chave() + "-ped-epec.xml";
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2:
      return chave() + "-ped-prorr.xml";
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2:
      return chave() + "-can-prorr.xml";
    case dfe::teComprEntregaCTe:
      return chave() + "-comp-entr.xml";
    case dfe::teCancComprEntregaCTe:
      return chave() + "-can-entr.xml";
    default:
      throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace cte
