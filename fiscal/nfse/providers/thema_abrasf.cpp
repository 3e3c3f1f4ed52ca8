#include "fiscal/nfse/providers/thema_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::PrimeiroFilho;
using abrasf::Texto;
using dfe::TRUViXmlNode;

namespace {

constexpr TOperacaoMembro kOpsThema[] = {
    {tmRecepcionar, "recepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "recepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "consultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "consultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "consultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "consultarNfse", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "cancelarNfse", "", "CancelarNfseResposta"},
};

// The vendor's smaller reception takes batches of up to this many notes.
constexpr int kMaxLoteLimitadoThema = 3;

bool ModoProprioThema(TmodoEnvio m) {
  return m == meLoteSincrono || m == meUnitario || m == meTeste;
}

// The list the ABRASF 1 base reads for `lista`: that child, else the batch list, else the
// node itself.
const TRUViXmlNode* ListaLidaThema(const TRUViXmlNode& raiz, const std::string& lista) {
  if (const TRUViXmlNode* l = Filho(&raiz, lista)) return l;
  if (const TRUViXmlNode* l = PrimeiroFilho(&raiz, {"ListaMensagemRetornoLote",
                                                    "Listamensagemretorno"}))
    return l;
  return &raiz;
}

struct TNaturezaThema {
  TnfseNaturezaOperacao valor;
  const char* texto;
};
constexpr TNaturezaThema kNaturezasThema[] = {
    {no50, "5.0 - Prestação de Serviços no Município"},
    {no51, "5.1 - Imposto Devido no municipio, com obrigação de retenção na fonte"},
    {no52, "5.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
    {no53, "5.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
    {no54, "5.4 - Imposto devido ao municipio, com obrigação de retenção na fonte, tributado de "
           "acordo com o Regime único Arrec."},
    {no55, "5.5 - Isento"},
    {no56, "5.6 - Isento"},
    {no57, "5.7 - Exigibilidade suspensa por decisão judicial"},
    {no58, "5.8 - Imposto recolhido com valor fixo"},
    {no59, "5.9 - "},
    {no60, "6.0 - Prestação de Serviços para outros municípios da federação"},
    {no61, "6.1 - Imposto devido no municipio, com obrigação de retenção na fonte"},
    {no62, "6.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
    {no63, "6.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
    {no64, "6.4 - Imposto devido fora do municipio com obrigação de retenção"},
    {no65, "6.5 - Isento"},
    {no66, "6.6 - Imune"},
    {no67, "6.7 - Exigibilidade suspensa por decisão judicial"},
    {no68, "6.8 - Imposto recolhido com valor fixo"},
    {no69, "6.9 - Imposto devido fora do municipio sem obrigação de retenção"},
    {no70, "7.0 - Prestação de Serviços para o Exterior"},
    {no71, "7.1 - Imposto devido ao municipio"},
    {no72, "7.2 - Não tributável"},
    {no78, "7.8 - "},
    {no79, "7.9 - "},
};

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_Thema::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceThema::TRUViNFSeXWebserviceThema(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url,
                                                     const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsThema,
                                 lpEntidades | lpSemDeclaracao | lpEspacos | lpSemPrefixos),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceThema::Operacao(const TOperacaoMembro& o) const {
  if (o.metodo != tmRecepcionar && o.metodo != tmRecepcionarSincrono) return o.op;
  return Owner().NotasFiscais().Count() <= kMaxLoteLimitadoThema ? "recepcionarLoteRpsLimitado"
                                                            : "recepcionarLoteRps";
}

std::string TRUViNFSeXWebserviceThema::Pedido(const TOperacaoMembro& o, const std::string&,
                                              const std::string& aMSG) {
  const std::string op = Operacao(o);
  return "<" + op + " xmlns=\"" + EscaparValorXml(nameSpace_) + "\">" +
         ElementoXml("xml", EscaparCarga(aMSG)) + "</" + op + ">";
}

std::string TRUViNFSeXWebserviceThema::Acao(const TOperacaoMembro& o) {
  return "urn:" + Operacao(o);
}

TListaTextos TRUViNFSeXWebserviceThema::Tags(const TOperacaoMembro& o) {
  return {"return", o.resposta};
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderThema::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  ConfigMsgDados().LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderThema, TNFSeW_Thema, TNFSeR_Thema)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderThema::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceThema>(Owner(), metodo, url,
                                                     NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderThema::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ModoProprioThema(r.ModoEnvio)) return TRUViNFSeProviderABRASFv1::PrepararEmitir(r);
  const int n = Owner().NotasFiscais().Count();
  if (n <= 0) return AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (r.MaxRps < n)
    return AdicionarErro(r, "X003",
                         "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                             " RPS) excedido. Quantidade atual: " + std::to_string(n));
  const TConfigMsgDados& m = ConfigMsgDados();
  const TNamespacesMensagem ns = RegraNamespaces(m, m.LoteRpsSincrono, m.LoteRpsSincrono.xmlns);
  const std::string lista = ListaRps(ConfigAssinar().Rps, ns.Prefixo2);
  const std::string& p = ns.Prefixo;
  const std::string& ts = ns.Prefixo2;
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string versao =
      ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  const std::string raiz = p + m.LoteRpsSincrono.DocElemento;
  r.ArquivoEnvio = "<" + raiz + ns.NameSpace + "><" + p + "LoteRps" +
                   (m.GerarNSLoteRps ? ns.NameSpace : "") +
                   MontarIdLote(EscaparValorXml(r.NumeroLote)) + versao + ">" +
                   ElementoXml(ts + "NumeroLote", EscaparValorXml(r.NumeroLote)) +
                   PrestadorCnpj(ts) + ElementoXml(ts + "QuantidadeRps", std::to_string(n)) +
                   ElementoXml(ts + "ListaRps", lista) + "</" + p + "LoteRps></" + raiz + ">";
}

void TRUViNFSeProviderThema::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (!ModoProprioThema(r.ModoEnvio)) return TRUViNFSeProviderABRASFv1::TratarRetornoEmitir(r);
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    // An answer with only the batch list has it found by both passes: its messages once.
    if (ListaLidaThema(raiz, "ListaMensagemRetornoLote") !=
        ListaLidaThema(raiz, "ListaMensagemRetorno"))
      LerMensagensRetorno(&raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = Texto(&raiz, "Protocolo");
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr)
      return AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    const std::vector<TRUViXmlNode*> comps = Filhos(lista, "CompNfse");
    if (comps.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* comp : comps) {
      std::string rps;
      try {
        rps = rtl::Trim(
            CaminhoObrigatorio(comp, {"Nfse", "InfNfse", "IdentificacaoRps", "Numero"}).Content());
      } catch (const rtl::Exception& e) {
        // Reported, never loaded into a note it might not be: the others still load.
        AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
        continue;
      }
      CarregarESalvar(Owner().NotasFiscais().FindByRps(rps), *comp);
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

std::string TRUViNFSeProviderThema::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  for (const TNaturezaThema& n : kNaturezasThema)
    if (n.valor == t) return n.texto;
  return TRUViNFSeProviderABRASFv1::NaturezaOperacaoDescricao(t);
}

void TRUViNFSeProviderThema::LerConfirmacaoCancelamento(const TRUViXmlNode* comp,
                                                        TNFSeWebserviceResponse& r) {
  const TRUViXmlNode* canc = Filho(comp, "NfseCancelamento");
  if (canc == nullptr) return;
  if (const TRUViXmlNode* conf = Filho(canc, "Confirmacao")) {
    r.DataCanc = abrasf::Data(conf, "DataHoraCancelamento", FpFormatoDataHora);
    r.SucessoCanc = r.DataCanc > 0;
  }
  r.DescSituacao.clear();
  if (r.DataCanc > 0 && r.SucessoCanc) r.DescSituacao = "Nota Cancelada";
}

}  // namespace nfse
