#include "fiscal/nfse/providers/siappa_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

constexpr const char* kNameSpaceSiappa = "issqnwebev3v2";
constexpr const char* kSemInformacoesSiappa = "Erro de Conexão: Webservice não retornou informações";

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_Siappa::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Opcoes().DecimalChar = '.';
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  Document().SetRoot(CriarElemento("Sdt_ws_001_in_gera_nfse_token"));
  TRUViXmlNode& e = *Document().Root();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const std::string tomador = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);

  Campo(e, tcStr, "#1", "ws_001_in_prest_insc_seq", 1, 8, 1, Usuario);
  Campo(e, tcStr, "#2", "ws_001_in_prest_cnpj", 14, 14, 1,
        rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Campo(e, tcStr, "#3", "ws_001_in_prest_ws_senha", 1, 20, 1, Senha);
  Campo(e, tcStr, "#4", "ws_001_in_prest_ws_token", 1, 20, 1, ChaveAutoriz);
  Campo(e, tcStr, "#5", "ws_001_in_tom_nat", 1, 1, 1, tomador.size() < 12 ? "F" : "J");
  Campo(e, tcStr, "#6", "ws_001_in_tom_cpf_cnpj", 11, 14, 1, tomador);
  Campo(e, tcStr, "#7", "ws_001_in_tom_nome_rso", 1, 50, 1, t.RazaoSocial);
  Campo(e, tcStr, "#8", "ws_001_in_tom_end_log_tip", 1, 3, 1, t.Endereco.TipoLogradouro);
  Campo(e, tcStr, "#9", "ws_001_in_tom_end_log_des", 1, 50, 1, t.Endereco.Endereco);
  Campo(e, tcStr, "#10", "ws_001_in_tom_end_nro", 1, 5, 1, t.Endereco.Numero);
  Campo(e, tcStr, "#11", "ws_001_in_tom_end_compl", 1, 20, 1, t.Endereco.Complemento);
  Campo(e, tcStr, "#12", "ws_001_in_tom_end_bairro", 1, 20, 1, t.Endereco.Bairro);
  Campo(e, tcStr, "#13", "ws_001_in_tom_end_cidade", 1, 50, 1, t.Endereco.xMunicipio);
  Campo(e, tcStr, "#14", "ws_001_in_tom_end_uf", 2, 2, 1, t.Endereco.UF);
  Campo(e, tcStr, "#15", "ws_001_in_tom_end_cep", 8, 8, 1, t.Endereco.CEP);
  Campo(e, tcStr, "#16", "ws_001_in_tom_e_mail", 1, 100, 0, t.Contato.Email);
  Campo(e, tcStr, "#17", "ws_001_in_nfse_cod_atividade", 1, 4, 1, n.Servico.ItemListaServico);
  Campo(e, tcStr, "#18", "ws_001_in_nfse_desc_resumida", 1, 100, 1,
        n.OutrasInformacoes.empty() ? std::string("VIDE DESCRICAO DETALHADA")
                                    : n.OutrasInformacoes);
  CampoComQuebras(e, "#19", "ws_001_in_nfse_desc_detalhada", 1, 1000, 1,
                  n.Servico.Discriminacao);
  Campo(e, tcDe2, "#20", "ws_001_in_nfse_valor_bruto", 1, 18, 1, v.ValorServicos);
  Campo(e, tcDe2, "#21", "ws_001_in_nfse_valor_deducoes", 1, 18, 0, v.ValorDeducoes);

  const std::string& prestador = n.Prestador.Endereco.CodigoMunicipio;
  const std::string& local = n.Servico.CodigoMunicipio.size() == 7
                                 ? n.Servico.CodigoMunicipio
                                 : t.Endereco.CodigoMunicipio;
  const std::string retencao = local == prestador ? "S" : "N";
  Campo(e, tcStr, "#22", "ws_001_in_nfse_local_retencao", 1, 1, 1, retencao);
  Campo(e, tcDe2, "#23", "ws_001_in_nfse_aliquota_aplicada", 1, 8, 0,
        retencao == "N" ? v.Aliquota : 0.0);
  Campo(e, tcStr, "#24", "ws_001_in_nfse_opcao_envio_e_mail", 1, 1, 1,
        t.Contato.Email.empty() ? "N" : "S");
  Campo(e, tcStr, "#25", "ws_001_in_opcao_execucao", 1, 1, 1,
        Ambiente == dfe::taHomologacao ? "T" : "D");
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Siappa::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("NFS_E_XML") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe && LerXmlNfse(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Siappa::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* cab = Filho(&raiz, "cabecalho");
  if (cab == nullptr) return true;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(cab, "Cab_CNPJ");
  const TRUViXmlNode* e = Filho(Filho(&raiz, "Detalhes_NFS_e"), "Reg_NFS_E");
  if (e == nullptr) return true;
  n.DataEmissao = DataHoraBrasil(Texto(e, "NFS_E_DATA_HORA_CAD"));
  n.Competencia = n.DataEmissao;
  n.Numero = Texto(e, "NFS_E_NRO");
  n.SeriePrestacao = Texto(e, "NFS_E_SERIE");
  n.CodigoVerificacao = Texto(e, "NFS_E_COD_VALIDACAO");
  n.SituacaoNfse = Texto(e, "NFS_E_STATUS") == "C" ? snCancelado : snNormal;
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "NFS_E_TOM_CPF_CNPJ");
  t.RazaoSocial = Texto(e, "NFS_E_TOM_NOME_RSO");
  t.Endereco.TipoLogradouro = Texto(e, "NFS_E_TOM_END_TLG");
  t.Endereco.Endereco = Texto(e, "NFS_E_TOM_END_LOG");
  t.Endereco.Numero = Texto(e, "NFS_E_TOM_END_NRO");
  t.Endereco.Complemento = Texto(e, "NFS_E_TOM_END_COM");
  t.Endereco.Bairro = Texto(e, "NFS_E_TOM_END_BAI");
  t.Endereco.CEP = Texto(e, "NFS_E_TOM_END_CEP");
  t.Endereco.xMunicipio = Texto(e, "NFS_E_TOM_END_CID");
  t.Endereco.UF = Texto(e, "NFS_E_TOM_END_UF");
  t.Endereco.xPais = Texto(e, "NFS_E_TOM_PAIS_NOM");
  n.Servico.Discriminacao = ComQuebras(Texto(e, "NFS_E_DES_DET"));
  TValores& v = n.Servico.Valores;
  v.ValorServicos = Decimal(e, "NFS_E_VLR_BRUTO");
  v.ValorIss = Decimal(e, "NFS_E_VLR_ISSQN");
  v.BaseCalculo = Decimal(e, "NFS_E_VLR_BASE_CALC");
  v.Aliquota = Decimal(e, "NFS_E_ALQ_APL");
  n.OutrasInformacoes = ComQuebras(Texto(e, "NFS_E_DES_RES"));
  v.ValorLiquidoNfse = v.ValorServicos;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerCampoLink();
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceSiappa::Chamar(const std::string& servico,
                                               const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("",
                  "<" + servico + ".Execute xmlns=\"" + kNameSpaceSiappa + "\">" + aMSG + "</" +
                      servico + ".Execute>",
                  {servico + ".ExecuteResponse"}, {});
}

std::string TRUViNFSeXWebserviceSiappa::RecepcionarSincrono(const std::string&,
                                                            const std::string& m) {
  return Chamar("ws_gera_nfse_token", m);
}
std::string TRUViNFSeXWebserviceSiappa::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar("ws_consulta_nfse_token", m);
}
std::string TRUViNFSeXWebserviceSiappa::Cancelar(const std::string&, const std::string& m) {
  return Chamar("ws_cancela_nfse_token", m);
}
std::string TRUViNFSeXWebserviceSiappa::GerarToken(const std::string&, const std::string& m) {
  return Chamar("ws_gera_token", m);
}

std::string TRUViNFSeXWebserviceSiappa::TratarXmlRetornado(const std::string& aXML) {
  return dfe::NormalizarQuebrasLinha(
      dfe::RemoverEspacosEntreTags(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML)));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderSiappa::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteSincrono;
  // The service takes one record per call: a second note would be lost.
  g.NumMaxRpsEnviar = 1;
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ServicosDisponibilizados.GerarToken = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.ElementosSecretos = {"ws_001_in_prest_ws_senha", "ws_001_in_prest_ws_token",
                         "ws_002_in_prest_ws_senha", "ws_002_in_prest_ws_token",
                         "ws_003_in_prest_ws_senha", "ws_003_in_prest_ws_token",
                         "Ws_000_in_prest_ws_senha", "Ws_000_out_token"};
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSiappa::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Siappa>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSiappa::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Siappa>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSiappa::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSiappa>(Owner(), metodo, URLObrigatoria(metodo),
                                                      "POST", "text/xml");
}

std::string TRUViNFSeProviderSiappa::DadosOpcExecucao() {
  return Owner().Configuracoes().WebServices().AmbienteCodigo() == 2 ? "T" : "D";
}

std::string TRUViNFSeProviderSiappa::Credenciais(const std::string& ws, bool comToken) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return ElementoEscapado(ws + "_in_prest_insc_seq", e.WSUser) +
         ElementoEscapado(ws + "_in_prest_cnpj", LetrasEDigitosMaiusculos(e.CNPJ)) +
         ElementoEscapado(ws + "_in_prest_ws_senha", e.WSSenha) +
         (comToken ? ElementoEscapado(ws + "_in_prest_ws_token", e.WSChaveAutoriz) : std::string());
}

std::string TRUViNFSeProviderSiappa::SubstituirQuebraDeLinha(const std::string& texto,
                                                             const std::string&) {
  if (rtl::Trim(texto).empty()) return texto;
  std::string s = rtl::StringReplace(texto, "\r\n", "&#10;", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "\r", "&#10;", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "\n", "&#10;", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&amp;amp;", "&amp;", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "&amp;#10;", "&#10;", rtl::rfReplaceAll);
}

void TRUViNFSeProviderSiappa::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r,
                                                  const std::string& elementoLista,
                                                  const std::string& prefixo) {
  for (const TRUViXmlNode* m : Filhos(raiz, elementoLista)) {
    std::string status = Texto(m, prefixo + "_out_status_retorno");
    if (status.empty()) status = Texto(m, prefixo + "_out_token");
    if (status.empty()) status = "N";
    if (status == "N")
      AdicionarErro(r, Texto(m, prefixo + "_out_codigo_retorno"),
                    Texto(m, prefixo + "_out_msg_retorno"));
  }
}

void TRUViNFSeProviderSiappa::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  OcultarCredenciaisDosRps(Owner().NotasFiscais(), ConfigGeral().ElementosSecretos);
}

void TRUViNFSeProviderSiappa::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Sdt_ws_001_out_gera_nfse_token", "ws_001");
    r.Sucesso = r.Erros.Count() == 0;
    const TRUViXmlNode* e = Filho(&raiz, "Sdt_ws_001_out_gera_nfse_token");
    if (e == nullptr) return;
    r.Sucesso = Texto(e, "ws_001_out_status_retorno") == "S";
    r.NumeroNota = Texto(e, "ws_001_out_nfse_numero");
    r.Data = DataHoraBrasil(Texto(e, "ws_001_out_nfse_data_hora"));
    r.CodigoVerificacao = Texto(e, "ws_001_out_nfse_cod_validacao");
    r.Link = Texto(e, "ws_001_out_nfse_url_emissao");
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSiappa::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (i.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.CodServ.empty()) return AdicionarErro(r, "X123", "Código do Serviço não informado.");
  if (i.CodVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  if (e.WSUser.empty()) return AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<Sdt_ws_003_in_cons_nfse_token>" + Credenciais("ws_003", true) +
                   ElementoEscapado("ws_003_in_nfse_ano", rtl::FormatDateTime("yyyy", i.DataInicial)) +
                   ElementoEscapado("ws_003_in_nfse_mes", rtl::FormatDateTime("mm", i.DataInicial)) +
                   ElementoEscapado("ws_003_in_nfse_numero", i.NumeroIniNFSe) +
                   ElementoEscapado("ws_003_in_nfse_cod_especie", "10") +
                   ElementoEscapado("ws_003_in_nfse_cod_atividade", i.CodServ) +
                   ElementoEscapado("ws_003_in_nfse_cod_validacao", i.CodVerificacao) +
                   ElementoEscapado("ws_003_in_nfse_opcao_envio_e_mail", "N") +
                   ElementoEscapado("ws_003_in_opcao_execucao", DadosOpcExecucao()) +
                   "</Sdt_ws_003_in_cons_nfse_token>";
}

void TRUViNFSeProviderSiappa::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Sdt_ws_003_out_cons_nfse_token", "ws_003");
    const std::vector<TRUViXmlNode*> registros = Filhos(&raiz, "Sdt_ws_003_out_cons_nfse_token");
    if (registros.empty()) return AdicionarErro(r, "X999", kSemInformacoesSiappa);
    for (const TRUViXmlNode* reg : registros) {
      const std::string numero = Texto(reg, "ws_003_out_nfse_numero");
      TNotaFiscal& nota =
          CarregarNFSeRetornada(Owner().NotasFiscais().FindByNFSe(numero), reg->OuterXml());
      r.NumeroNota = numero;
      r.Data = DataHoraBrasil(Texto(reg, "ws_003_out_nfse_data_hora"));
      r.Link = rtl::StringReplace(Texto(reg, "ws_003_out_nfse_url_emissao"), "&amp;", "&",
                                  rtl::rfReplaceAll);
      TNFSe& n = nota.NFSe();
      if (n.Numero.empty()) n.Numero = numero;
      if (n.Link.empty()) n.Link = r.Link;
      if (n.CodigoVerificacao.empty())
        n.CodigoVerificacao = Texto(reg, "ws_003_out_nfse_cod_validacao");
      const bool cancelada = Texto(reg, "ws_003_out_msg_retorno")
                                 .find("nfs-e de teste está cancelada") != std::string::npos;
      n.StatusRps = cancelada ? srCancelado : srNormal;
      n.SituacaoNfse = cancelada ? snCancelado : snNormal;
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSiappa::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (c.DataEmissaoNFSe == 0)
    return AdicionarErro(r, "X122", "Data Emissão da NFSe não informada.");
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodServ.empty()) return AdicionarErro(r, "X123", "Código do Serviço não informado.");
  if (c.CodVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  if (e.WSUser.empty()) return AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  r.ArquivoEnvio =
      "<Sdt_ws_002_in_canc_nfse_token>" + Credenciais("ws_002", true) +
      ElementoEscapado("ws_002_in_nfse_ano", rtl::FormatDateTime("yyyy", c.DataEmissaoNFSe)) +
      ElementoEscapado("ws_002_in_nfse_mes", rtl::FormatDateTime("mm", c.DataEmissaoNFSe)) +
      ElementoEscapado("ws_002_in_nfse_numero", c.NumeroNFSe) +
      ElementoEscapado("ws_002_in_nfse_cod_especie", "10") +
      ElementoEscapado("ws_002_in_nfse_cod_atividade", c.CodServ) +
      ElementoEscapado("ws_002_in_nfse_cod_validacao", c.CodVerificacao) +
      ElementoEscapado("ws_002_in_opcao_execucao", DadosOpcExecucao()) + "</Sdt_ws_002_in_canc_nfse_token>";
}

void TRUViNFSeProviderSiappa::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Sdt_ws_002_out_canc_nfse_token", "ws_002");
    const TRUViXmlNode* e = Filho(&raiz, "Sdt_ws_002_out_canc_nfse_token");
    if (e == nullptr) return AdicionarErro(r, "X999", kSemInformacoesSiappa);
    const bool ok = Texto(e, "ws_002_out_status_retorno") == "S";
    r.RetCancelamento.MsgCanc = Texto(e, "ws_002_out_msg_retorno");
    if (ok) r.RetCancelamento.DataHora = rtl::Date();
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSiappa::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  r.Clear();
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.WSUser.empty()) return AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  r.ArquivoEnvio =
      Credenciais("Ws_000", false) + ElementoEscapado("Ws_000_in_opc_execucao", DadosOpcExecucao());
}

void TRUViNFSeProviderSiappa::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  if (r.ArquivoRetorno.empty()) {
    AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    r.Sucesso = false;
    return;
  }
  const std::string resposta = r.ArquivoRetorno;
  r.ArquivoRetorno = "<retorno>" + resposta + "</retorno>";
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ws_gera_token.ExecuteResponse", "Ws_000");
    const TRUViXmlNode* e = Filho(&raiz, "ws_gera_token.ExecuteResponse");
    if (e == nullptr) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    r.Token = Texto(e, "Ws_000_out_token");
    r.DataExpiracao = DataHoraBrasil(Texto(e, "Ws_000_out_data_expiracao"));
  });
  r.ArquivoRetorno = resposta;
  r.Sucesso = r.Erros.Count() == 0 && !r.Token.empty();
}

}  // namespace nfse
