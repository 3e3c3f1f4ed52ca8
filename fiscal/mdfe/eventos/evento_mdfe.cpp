#include "fiscal/mdfe/eventos/evento_mdfe.h"

#include <memory>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

using TNoXml = std::unique_ptr<dfe::TRUViXmlNode>;

constexpr const char* kMaximoOcorrenciasEventoMdfe =
    "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kConteudoInvalidoEventoMdfe = "Conteúdo inválido";

std::string Digitos(int64_t valor, int minimo) {
  std::string s = rtl::IntToStr(valor);
  if (static_cast<int>(s.size()) < minimo) s.insert(0, minimo - s.size(), '0');
  return s;
}

struct TTextoEvento {
  dfe::RODAdUzodOrurov tipo;
  const char* desc;
  const char* titulo;
};

constexpr TTextoEvento kTextos[] = {
    {dfe::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {dfe::teCancelamento, "Cancelamento", "CANCELAMENTO DO MDF-e"},
    {dfe::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {dfe::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {dfe::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {dfe::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {dfe::teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {dfe::teEPEC, "EPEC", "EPEC"},
    {dfe::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {dfe::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {dfe::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {dfe::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {dfe::teEPECNFe, "EPEC", "EPEC"},
    {dfe::teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e"},
    {dfe::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado",
     "Registro de Passagem para NF-e Cancelado"},
    {dfe::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID",
     "Registro de Passagem para NF-e RFID"},
    {dfe::teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado"},
    {dfe::teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado"},
    {dfe::teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado"},
    {dfe::teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA"},
    {dfe::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
     "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {dfe::teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado"},
    {dfe::teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado"},
    {dfe::teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado"},
    {dfe::teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e"},
    {dfe::tePagamentoOperacao, "Pagamento Operacao MDF-e", "Pagamento Operacao MDF-e"},
    {dfe::teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO"},
    {dfe::teConfirmaServMDFe, "Confirmacao Servico Transporte", "Confirmacao Servico Transporte"},
    {dfe::teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe",
     "Alteracao Pagamento Servico MDFe"},
};

const TTextoEvento* TextoEventoMdfe(dfe::RODAdUzodOrurov tipo) {
  for (const TTextoEvento& t : kTextos)
    if (t.tipo == tipo) return &t;
  return nullptr;
}

struct TGrupoEvento {
  dfe::RODAdUzodOrurov tipo;
  const char* grupo;
  const char* sufixo;
};

constexpr TGrupoEvento kGrupos[] = {
    {dfe::teCancelamento, "evCancMDFe", "-can-eve.xml"},
    {dfe::teEncerramento, "evEncMDFe", "-ped-eve.xml"},
    {dfe::teInclusaoCondutor, "evIncCondutorMDFe", "-inc-eve.xml"},
    {dfe::teInclusaoDFe, "evIncDFeMDFe", "-inc-eve.xml"},
    {dfe::tePagamentoOperacao, "evPagtoOperMDFe", "-pag-eve.xml"},
    {dfe::teConfirmaServMDFe, "evConfirmaServMDFe", "-ser-eve.xml"},
    {dfe::teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "-alt-eve.xml"},
};

const TGrupoEvento* Grupo(dfe::RODAdUzodOrurov tipo) {
  for (const TGrupoEvento& g : kGrupos)
    if (g.tipo == tipo) return &g;
  return nullptr;
}

}  // namespace

// ---- Model -----------------------------------------------------------------------------------

int TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  int v = 0;
  return rtl::TryStrToInt(chMDFe.substr(0, 2), v) ? v : 0;
}

std::string TInfEvento::DescEvento() const {
  const TTextoEvento* t = TextoEventoMdfe(tpEvento);
  return t == nullptr ? "" : t->desc;
}

std::string TInfEvento::TipoEvento() const {
  if (tpEvento == dfe::teNaoMapeado) return "";
  try {
    return dfe::TipoEventoToStr(tpEvento);
  } catch (const dfe::ERUViDFeException&) {
    return "";
  }
}

std::string DescricaoTipoEvento(dfe::RODAdUzodOrurov tipo) {
  const TTextoEvento* t = TextoEventoMdfe(tipo);
  return t == nullptr ? "Não Definido" : t->titulo;
}

// ---- Writer ----------------------------------------------------------------------------------

TEventoMDFe::TEventoMDFe() = default;
TEventoMDFe::~TEventoMDFe() = default;

void TEventoMDFe::Campo(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, const std::string& id,
                        const std::string& tag, int min, int max, int ocorrencias,
                        const dfe::TValorCampo& valor, const std::string& descricao) {
  grupo.AppendChild(EscreverCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao));
}

bool TEventoMDFe::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  xmlEnvio_.clear();
  TInfEventoCollectionItem& item = evento_.Items(0);

  TNoXml raiz = CriarElemento("eventoMDFe", kNamespaceMDFe);
  raiz->SetAttribute("versao", versao_);
  dfe::TRUViXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  GerarInfEvento(*r, item);
  if (!item.signature.URI.empty()) r->AppendChild(EscreverAssinatura(item.signature));

  const std::string xml = Document().Xml();
  xmlEnvio_.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\n') xmlEnvio_ += c;
  return true;
}

void TEventoMDFe::GerarInfEvento(dfe::TRUViXmlNode& raiz, TInfEventoCollectionItem& item) {
  TInfEvento& e = item.InfEvento;
  e.Id = "ID" + e.TipoEvento() + dfe::ChaveSemPrefixo(e.chMDFe) + Digitos(e.nSeqEvento, 2);
  if (e.Id.size() < 54) RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");

  TNoXml inf = CriarElemento("infEvento");
  inf->SetAttribute("Id", e.Id);
  dfe::TRUViXmlNode& g = *inf;
  Campo(g, dfe::tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao());
  Campo(g, dfe::tcStr, "HP09", "tpAmb", 1, 1, 1, dfe::TipoAmbienteToStr(e.tpAmb),
        "Identificação do Ambiente");
  std::string autor = rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJCPF));
  if (autor.empty()) autor = dfe::CNPJCPFDaChave(e.chMDFe);
  // Issuers with a CPF use series 910 to 969; the key keeps their CPF in the CNPJ's place.
  const int serie = dfe::SerieDaChave(e.chMDFe);
  if (autor.size() == 14 && serie >= 910 && serie <= 969) autor = autor.substr(3, 11);
  if (autor.size() == 14) {
    Campo(g, dfe::tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
    if (!dfe::CNPJValido(autor)) RegistrarAlerta("HP10", "CNPJ", "CNPJ(MF)", kConteudoInvalidoEventoMdfe);
  } else {
    Campo(g, dfe::tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF");
    if (!dfe::CPFValido(autor)) RegistrarAlerta("HP11", "CPF", "CPF", kConteudoInvalidoEventoMdfe);
  }
  Campo(g, dfe::tcStr, "HP12", "chMDFe", 44, 44, 1, e.chMDFe, "Chave do DFe");
  if (!dfe::ChaveAcessoValida(e.chMDFe))
    RegistrarAlerta("HP12", "chMDFe", "Chave do DFe", "Chave de MDF-e inválida");
  std::string dh;
  int maximo = 25;
  if (e.dhEvento != 0) {
    static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
    dh = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", e.dhEvento, kPonto);
    if (versao_ == "3.00") {
      const int orgao = e.cOrgao();
      const std::string uf = orgao == 90 || orgao == 91 ? "DF" : dfe::ObterUFPorCodigo(orgao);
      dh += dfe::FusoHorarioDaUF(timeZoneConf_, uf, e.dhEvento, e.dhEventoFuso);
    }
  }
  if (versao_ == "3.00") maximo = 50;
  Campo(g, dfe::tcStr, "HP13", "dhEvento", 1, maximo, 1, dh);
  Campo(g, dfe::tcInt, "HP14", "tpEvento", 6, 6, 1, e.TipoEvento());
  Campo(g, dfe::tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento);
  GerarDetEvento(g, e);
  raiz.AppendChild(std::move(inf));
}

void TEventoMDFe::GerarDetEvento(dfe::TRUViXmlNode& infEvento, const TInfEvento& evento) {
  TNoXml det = CriarElemento("detEvento");
  det->SetAttribute("versaoEvento", versao_);
  if (const TGrupoEvento* grupo = Grupo(evento.tpEvento)) {
    const TDetEvento& d = evento.detEvento;
    TNoXml ev = CriarElemento(grupo->grupo);
    dfe::TRUViXmlNode& g = *ev;
    // The layout takes the description with or without its accents: one read is kept.
    std::string desc = evento.DescEvento();
    if (!d.descEvento.empty() && rtl::RemoveAccents(d.descEvento) == desc) desc = d.descEvento;
    Campo(g, dfe::tcStr, "EP02", "descEvento", 4, 60, 1, desc);
    if (evento.tpEvento != dfe::teInclusaoCondutor)
      Campo(g, dfe::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
    switch (evento.tpEvento) {
      case dfe::teCancelamento:
        Campo(g, dfe::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        break;
      case dfe::teEncerramento:
        Campo(g, dfe::tcDat, "EP04", "dtEnc", 10, 10, 1, d.dtEnc);
        Campo(g, dfe::tcInt, "EP05", "cUF", 2, 2, 1, d.cUF);
        Campo(g, dfe::tcInt, "EP06", "cMun", 7, 7, 1, d.cMun);
        if (d.indEncPorTerceiro == dfe::tiSim)
          Campo(g, dfe::tcStr, "EP07", "indEncPorTerceiro", 1, 1, 1, "1");
        break;
      case dfe::teInclusaoCondutor: {
        TNoXml condutor = CriarElemento("condutor");
        Campo(*condutor, dfe::tcStr, "EP04", "xNome", 1, 60, 1, d.xNome);
        Campo(*condutor, dfe::tcStr, "EP05", "CPF", 11, 11, 1, d.CPF);
        g.AppendChild(std::move(condutor));
        break;
      }
      case dfe::teInclusaoDFe:
        Campo(g, dfe::tcInt, "HP04", "cMunCarrega", 7, 7, 1, d.cMunCarrega);
        Campo(g, dfe::tcStr, "HP05", "xMunCarrega", 2, 60, 1, d.xMunCarrega);
        for (const TInfDocCollectionItem& doc : d.infDoc) {
          TNoXml no = CriarElemento("infDoc");
          Campo(*no, dfe::tcInt, "HP07", "cMunDescarga", 7, 7, 1, doc.cMunDescarga);
          Campo(*no, dfe::tcStr, "HP08", "xMunDescarga", 2, 60, 1, doc.xMunDescarga);
          Campo(*no, dfe::tcStr, "HP09", "chNFe", 44, 44, 1, doc.chNFe);
          g.AppendChild(std::move(no));
        }
        if (d.infDoc.Count() > 990)
          RegistrarAlerta("#1", "infDoc", "", kMaximoOcorrenciasEventoMdfe + std::string("990"));
        break;
      case dfe::tePagamentoOperacao: {
        TNoXml viagens = CriarElemento("infViagens");
        Campo(*viagens, dfe::tcInt, "EP04", "qtdViagens", 5, 5, 1, d.infViagens.qtdViagens);
        Campo(*viagens, dfe::tcInt, "EP04", "nroViagem", 5, 5, 1, d.infViagens.nroViagem);
        g.AppendChild(std::move(viagens));
        GerarInfPag(g, d.infPag);
        break;
      }
      case dfe::teAlteracaoPagtoServMDFe:
        GerarInfPag(g, d.infPag);
        break;
      default:
        break;
    }
    det->AppendChild(std::move(ev));
  }
  infEvento.AppendChild(std::move(det));
}

void TEventoMDFe::GerarInfPag(dfe::TRUViXmlNode& g, const TinfPagCollection& pags) {
  for (const TinfPagCollectionItem& p : pags) {
    TNoXml no = CriarElemento("infPag");
    dfe::TRUViXmlNode& n = *no;
    Campo(n, dfe::tcStr, "HP07", "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome");
    if (!p.idEstrangeiro.empty())
      Campo(n, dfe::tcStr, "HP07", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro,
            "Identificação do Estrangeiro");
    else
      n.AppendChild(EscreverCampoCNPJCPF("EP11", "EP12", p.CNPJCPF, 1, true));
    for (const TCompCollectionItem& c : p.Comp) {
      TNoXml comp = CriarElemento("Comp");
      Campo(*comp, dfe::tcStr, "HP07", "tpComp", 2, 2, 1, CompToStr(c.tpComp),
            "Tipo de Componente de Pagamento do Frete");
      Campo(*comp, dfe::tcDe2, "HP08", "vComp", 1, 15, 1, c.vComp,
            "Valor do Componente de Pagamento do Frete");
      Campo(*comp, dfe::tcStr, "HP09", "xComp", 2, 60, 0, c.xComp,
            "Descrição do Componente de Pagamento do Frete (Outros)");
      n.AppendChild(std::move(comp));
    }
    if (p.Comp.Count() > 990)
      RegistrarAlerta("#1", "Comp", "", kMaximoOcorrenciasEventoMdfe + std::string("990"));
    Campo(n, dfe::tcDe2, "HP08", "vContrato", 1, 15, 1, p.vContrato, "Valor do Contrato");
    Campo(n, dfe::tcStr, "HP09", "indPag", 1, 1, 1, IndPagToStr(p.indPag),
          "Indicador da forma de pagamento");
    Campo(n, dfe::tcDe2, "HP08", "vAdiant", 1, 15, 0, p.vAdiant, "Valor do Adiantamento");
    if (p.indAntecipaAdiant == dfe::tiSim)
      Campo(n, dfe::tcStr, "HP08", "indAntecipaAdiant", 1, 1, 1, "1");
    if (p.indPag == ipPrazo) {
      for (const TInfPrazoCollectionItem& z : p.infPrazo) {
        TNoXml prazo = CriarElemento("infPrazo");
        Campo(*prazo, dfe::tcStr, "HP07", "nParcela", 3, 3, 1, Digitos(z.nParcela, 3),
              "Numero da Parcela");
        Campo(*prazo, dfe::tcDat, "HP08", "dVenc", 10, 10, 1, z.dVenc, "Data de vencimento");
        Campo(*prazo, dfe::tcDe2, "HP09", "vParcela", 1, 15, 1, z.vParcela, "Valor da Parcela");
        n.AppendChild(std::move(prazo));
      }
      if (p.infPrazo.Count() > 990)
        RegistrarAlerta("#1", "infPrazo", "", kMaximoOcorrenciasEventoMdfe + std::string("990"));
    }
    Campo(n, dfe::tcStr, "HP08", "tpAntecip", 1, 1, 0, tpAntecipToStr(p.tpAntecip),
          "Tipo de Permissão de Antecipação das parcelas");
    TNoXml banc = CriarElemento("infBanc");
    const TinfBanc& b = p.infBanc;
    if (!b.PIX.empty()) {
      Campo(*banc, dfe::tcStr, "HP19", "PIX", 2, 60, 1, b.PIX);
    } else if (!b.CNPJIPEF.empty()) {
      Campo(*banc, dfe::tcStr, "HP19", "CNPJIPEF", 14, 14, 1, b.CNPJIPEF,
            "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
      Campo(*banc, dfe::tcStr, "HP19", "codBanco", 3, 5, 1, b.codBanco, "Código do Banco");
      Campo(*banc, dfe::tcStr, "HP19", "codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência");
    }
    n.AppendChild(std::move(banc));
    g.AppendChild(std::move(no));
  }
  if (pags.Count() > 990) RegistrarAlerta("#1", "infPag", "", kMaximoOcorrenciasEventoMdfe + std::string("990"));
}

std::string TEventoMDFe::ObterNomeArquivo(dfe::RODAdUzodOrurov tipoEvento) const {
  const std::string chave = evento_.Items(0).InfEvento.chMDFe;
  const TGrupoEvento* g = Grupo(tipoEvento);
  if (g == nullptr) throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  if (chave.size() != 44 || !rtl::StrIsNumber(chave))
    throw EventoException("Chave de acesso inválida para o nome do arquivo: \"" + chave + "\"");
  return chave + g->sufixo;
}

}  // namespace mdfe
