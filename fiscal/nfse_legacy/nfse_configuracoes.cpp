#include "fiscal/nfse_legacy/nfse_configuracoes.h"

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

constexpr const char* kNaoEncontrado = "Arquivo de Parâmetro não encontrado: ";

std::string TrocarConfiguracoes(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

std::string PastaOuPrograma(const std::string& pasta) {
  const std::string p = rtl::Trim(pasta);
  return p.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(p);
}

// The file of that name in the folder; on a file system that tells case apart, also one
// whose name differs only in case (the settings files come from installations that did
// not), else "".
std::string AcharArquivo(const std::string& pasta, const std::string& nome) {
  const std::string exato = pasta + nome;
  if (rtl::FileExists(exato)) return exato;
  if (!rtl::DirectoryExists(pasta)) return "";
  for (const std::string& arquivo : rtl::FindFiles(pasta, "*"))
    if (rtl::AnsiSameText(rtl::ExtractFileName(arquivo), nome)) return arquivo;
  return "";
}

}  // namespace

// The reading of the two settings files into a fresh set of values.
struct TLeituraMunicipio {
  using TDados = TGeralConfNFSe::TDadosMunicipio;

  const rtl::TMemIniFile& ini;
  const std::string codigo;  // decimal, no leading zeros
  TDados& d;

  std::string Ler(const std::string& secao, const std::string& chave,
                  const std::string& padrao = "") const {
    return ini.ReadString(secao, chave, padrao);
  }
  bool LerBool(const std::string& secao, const std::string& chave, bool padrao = false) const {
    return ini.ReadBool(secao, chave, padrao);
  }
  std::string Proprio(const std::string& chave) const { return chave + "_" + codigo; }

  // Texto1, Texto2... joined, up to a value that is "FIM" or empty (a missing key ends too).
  std::string Modelo(const std::string& secao) const {
    std::string texto;
    for (int i = 1;; ++i) {
      const std::string linha = Ler(secao, "Texto" + std::to_string(i), "FIM");
      if (linha.empty() || linha == "FIM") return texto;
      texto += linha;
    }
  }

  static void Municipio(const rtl::TMemIniFile& cidades, const std::string& codigo, TDados& d) {
    d.xProvedor = cidades.ReadString(codigo, "Provedor", "");
    bool ok = false;
    // ISSFortaleza is served by Ginfes but has a settings file of its own.
    d.Provedor = StrToProvedor(ok, d.xProvedor == "ISSFortaleza" ? "Ginfes" : d.xProvedor);
    d.xMunicipio = cidades.ReadString(codigo, "Nome", "");
    d.xUF = cidades.ReadString(codigo, "UF", "");
    d.xNomeURL_H = cidades.ReadString(codigo, "NomeURL_H", "");
    d.xNomeURL_P = cidades.ReadString(codigo, "NomeURL_P", "");
    d.xLinkURL_H = cidades.ReadString(codigo, "LinkURL_H", "");
    d.xLinkURL_P = cidades.ReadString(codigo, "LinkURL_P", "");
    d.Banco_P = cidades.ReadString(codigo, "Banco_P", "");
    d.Banco_H = cidades.ReadString(codigo, "Banco_H", "BANCO_DEMONSTRACAO");
    d.ConfigXML.VersaoDados = cidades.ReadString(codigo, "VersaoDados", "");
    d.ConfigXML.VersaoAtrib = cidades.ReadString(codigo, "VersaoAtrib", "");
  }

  void Geral() const {
    TConfigGeral& g = d.ConfigGeral;
    const auto ler = [&](const char* chave) { return rtl::Trim(Ler("Geral", chave)); };
    g.VersaoSoap = ler("VersaoSoap");
    g.Prefixo2 = ler("Prefixo2");
    g.Prefixo3 = ler("Prefixo3");
    g.Prefixo4 = ler("Prefixo4");
    g.Identificador = ler("Identificador");
    g.QuebradeLinha = ler("QuebradeLinha");
    if (g.QuebradeLinha == "ENTER") g.QuebradeLinha = "\r\n";
    g.UseCertificateHTTP = LerBool("Geral", "UseCertificado");
  }

  void Remover() const {
    TConfigRemover& r = d.ConfigRemover;
    r.QuebradeLinhaRetorno = LerBool("Remover", "QuebradeLinhaRetorno");
    r.EComercial = LerBool("Remover", "EComercial");
    r.Tabulacao = LerBool("Remover", "Tabulacao");
    r.TagQuebradeLinhaUnica = LerBool("Remover", "TagQuebradeLinhaUnica");
    r.TagTransform = LerBool("Remover", "TagTransform");
  }

  void NameSpace() const {
    std::string p = Ler("NameSpace", Proprio("Producao"));
    if (p.empty()) p = Ler("NameSpace", "Producao");
    d.ConfigNameSpace.Producao = TrocarConfiguracoes(p, "%NomeURL_P%", d.xNomeURL_P);
    std::string h = Ler("NameSpace", Proprio("Homologacao"));
    if (h.empty()) h = Ler("NameSpace", "Homologacao");
    d.ConfigNameSpace.Homologacao = TrocarConfiguracoes(h, "%NomeURL_H%", d.xNomeURL_H);
  }

  void Assinar() const {
    TConfigAssinar& a = d.ConfigAssinar;
    const auto ler = [&](const char* chave) { return LerBool("Assinar", chave); };
    a.RPS = ler("RPS");
    a.Lote = ler("Lote");
    a.URI = ler("URI");
    a.ConsSit = ler("ConsSit");
    a.ConsLote = ler("ConsLote");
    a.ConsNFSeRps = ler("ConsNFSeRps");
    a.ConsNFSe = ler("ConsNFSe");
    a.Cancelar = ler("Cancelar");
    a.RpsGerar = ler("RpsGerar");
    a.LoteGerar = ler("LoteGerar");
    a.SubstituirRps = ler("SubstituirRps");
    a.Substituir = ler("Substituir");
    a.AbrirSessao = ler("AbrirSessao");
    a.FecharSessao = ler("FecharSessao");
    a.ConsURL = ler("ConsURL");
  }

  void XML() const {
    TConfigXML& x = d.ConfigXML;
    x.Layout = Ler("XML", "Layout", "ABRASF");
    if (x.VersaoDados.empty()) x.VersaoDados = Ler("XML", "VersaoDados");
    if (x.VersaoAtrib.empty()) x.VersaoAtrib = Ler("XML", "VersaoAtrib");
    x.VersaoXML = Ler("XML", "VersaoXML");
    x.NameSpace = Ler("XML", Proprio("NameSpace"));
    if (x.NameSpace.empty()) x.NameSpace = rtl::Trim(Ler("XML", "NameSpace"));
    x.CabecalhoStr = LerBool("XML", "Cabecalho");
    x.DadosStr = LerBool("XML", "Dados");
    if (x.Layout == "ABRASF") x.Layout = x.VersaoXML == "1.00" ? "ABRASFv1" : "ABRASFv2";
  }

  void Schemas() const {
    TConfigSchemas& s = d.ConfigSchemas;
    s.Validar = LerBool("Schemas", "Validar", true);
    s.DefTipos = Ler("Schemas", "DefTipos");
    const bool proprio = !Ler("Schemas", Proprio("Cabecalho")).empty();
    const auto ler = [&](const char* chave) {
      return Ler("Schemas", proprio ? Proprio(chave) : std::string(chave));
    };
    s.Cabecalho = ler("Cabecalho");
    s.ServicoTeste = ler("ServicoTeste");
    s.ServicoEnviar = ler("ServicoEnviar");
    s.ServicoConSit = ler("ServicoConSit");
    s.ServicoConLot = ler("ServicoConLot");
    s.ServicoConRps = ler("ServicoConRps");
    s.ServicoConNfse = ler("ServicoConNfse");
    s.ServicoCancelar = ler("ServicoCancelar");
    s.ServicoGerar = ler("ServicoGerar");
    s.ServicoEnviarSincrono = ler("ServicoEnviarSincrono");
    s.ServicoSubstituir = ler("ServicoSubstituir");
    s.ServicoAbrirSessao = ler("ServicoAbrirSessao");
    s.ServicoFecharSessao = ler("ServicoFecharSessao");
    s.ServicoConURL = ler("ServicoConsURL");
  }

  void SoapAction() const {
    TConfigSoapAction& a = d.ConfigSoapAction;
    const bool proprio = !Ler("SoapAction", Proprio("Recepcionar")).empty();
    const auto ler = [&](const char* chave) {
      return Ler("SoapAction", proprio ? Proprio(chave) : std::string(chave), "*");
    };
    a.Recepcionar = ler("Recepcionar");
    a.ConsSit = ler("ConsSit");
    a.ConsLote = ler("ConsLote");
    a.ConsNFSeRps = ler("ConsNFSeRps");
    a.ConsNFSe = ler("ConsNFSe");
    a.Cancelar = ler("Cancelar");
    a.Gerar = ler("Gerar");
    a.RecSincrono = ler("RecSincrono");
    a.Substituir = ler("Substituir");
    a.AbrirSessao = ler("AbrirSessao");
    a.FecharSessao = ler("FecharSessao");
    a.ConsURL = ler("ConsURL");
    // With the municipality's own actions the test action is its own as well.
    a.Teste = ler("Teste");
  }

  struct TCamposURL {
    std::string* RecepcaoLoteRPS;
    std::string* ConsultaSitLoteRPS;
    std::string* ConsultaLoteRPS;
    std::string* ConsultaNFSeRPS;
    std::string* ConsultaNFSe;
    std::string* CancelaNFSe;
    std::string* GerarNFSe;
    std::string* RecepcaoSincrono;
    std::string* SubstituiNFSe;
    std::string* AbrirSessao;
    std::string* FecharSessao;
    std::string* ConsultaURL;
  };

  void URL(const std::string& secao, const std::string& marca, const std::string& palavra,
           const TCamposURL& c) const {
    const bool proprio = !Ler(secao, Proprio("RecepcaoLoteRPS")).empty();
    const auto ler = [&](const char* chave, const std::string& padrao) {
      return TrocarConfiguracoes(Ler(secao, proprio ? Proprio(chave) : std::string(chave), padrao), marca,
                    palavra);
    };
    *c.RecepcaoLoteRPS = ler("RecepcaoLoteRPS", "");
    const std::string recepcao = *c.RecepcaoLoteRPS;
    *c.ConsultaSitLoteRPS = ler("ConsultaSitLoteRPS", recepcao);
    *c.ConsultaLoteRPS = ler("ConsultaLoteRPS", recepcao);
    *c.ConsultaNFSeRPS = ler("ConsultaNFSeRPS", recepcao);
    *c.ConsultaNFSe = ler("ConsultaNFSe", recepcao);
    *c.CancelaNFSe = ler("CancelaNFSe", recepcao);
    *c.GerarNFSe = ler("GerarNFSe", recepcao);
    *c.RecepcaoSincrono = ler("RecepcaoSincrono", recepcao);
    *c.SubstituiNFSe = ler("SubstituiNFSe", recepcao);
    *c.AbrirSessao = ler("AbrirSessao", recepcao);
    *c.FecharSessao = ler("FecharSessao", recepcao);
    *c.ConsultaURL = ler("ConsultaURL", recepcao);
  }

  void URLs() const {
    TConfigURL& u = d.ConfigURL;
    URL("URL_H", "%NomeURL_H%", d.xNomeURL_H,
        {&u.HomRecepcaoLoteRPS, &u.HomConsultaSitLoteRPS, &u.HomConsultaLoteRPS,
         &u.HomConsultaNFSeRPS, &u.HomConsultaNFSe, &u.HomCancelaNFSe, &u.HomGerarNFSe,
         &u.HomRecepcaoSincrono, &u.HomSubstituiNFSe, &u.HomAbrirSessao, &u.HomFecharSessao,
         &u.HomConsultaURL});
    URL("URL_P", "%NomeURL_P%", d.xNomeURL_P,
        {&u.ProRecepcaoLoteRPS, &u.ProConsultaSitLoteRPS, &u.ProConsultaLoteRPS,
         &u.ProConsultaNFSeRPS, &u.ProConsultaNFSe, &u.ProCancelaNFSe, &u.ProGerarNFSe,
         &u.ProRecepcaoSincrono, &u.ProSubstituiNFSe, &u.ProAbrirSessao, &u.ProFecharSessao,
         &u.ProConsultaURL});
  }

  void Envelope(const char* secao, TParamEnvelope& e, const char* tagGrupo,
                const char* tagElemento, const char* docElemento, const char* infElemento) const {
    e.Envelope = Modelo(secao);
    e.IncluiEncodingCab = LerBool(secao, "IncluiEncodingCab");
    e.IncluiEncodingDados = LerBool(secao, "IncluiEncodingDados");
    e.CabecalhoStr = LerBool(secao, "CabecalhoStr", d.ConfigXML.CabecalhoStr);
    e.DadosStr = LerBool(secao, "DadosStr", d.ConfigXML.DadosStr);
    e.TagGrupo = Ler(secao, "TagGrupo", tagGrupo);
    e.TagElemento = Ler(secao, "TagElemento", tagElemento);
    e.DocElemento = Ler(secao, "DocElemento", docElemento);
    e.InfElemento = Ler(secao, "InfElemento", infElemento);
  }

  void Envelopes() const {
    TConfigEnvelope& e = d.ConfigEnvelope;
    e.CabecalhoMsg = Modelo("CabecalhoMsg");
    Envelope("Recepcionar", e.Recepcionar, "EnviarLoteRpsEnvio", "LoteRps", "", "");
    if (d.Provedor == proSP || d.Provedor == proNotaBlu)
      Envelope("Teste", e.Teste, "EnviarLoteRpsEnvio", "LoteRps", "", "");
    Envelope("ConsSit", e.ConsSit, "ConsultarSituacaoLoteRpsEnvio", "",
             "ConsultarSituacaoLoteRpsEnvio", "");
    Envelope("ConsLote", e.ConsLote, "ConsultarLoteRpsEnvio", "", "", "");
    Envelope("ConsNFSeRps", e.ConsNFSeRps, "ConsultarNfseRpsEnvio", "", "", "");
    Envelope("ConsNFSe", e.ConsNFSe, "ConsultarNfseEnvio", "", "", "");
    Envelope("Cancelar", e.Cancelar, "CancelarNfseEnvio", "", "Pedido", "");
    Envelope("Gerar", e.Gerar, "GerarNfseEnvio", "Rps", "", "");
    Envelope("RecSincrono", e.RecSincrono, "EnviarLoteRpsSincronoEnvio", "LoteRps", "", "");
    Envelope("Substituir", e.Substituir, "SubstituirNfseEnvio", "", "Pedido",
             "InfPedidoCancelamento");
    Envelope("AbrirSessao", e.AbrirSessao, "", "", "", "");
    Envelope("FecharSessao", e.FecharSessao, "", "", "", "");
    Envelope("ConsURL", e.ConsURL, "ConsultarUrlVisualizacaoNfseEnvio", "",
             "ConsultarUrlVisualizacaoNfseEnvio", "");
  }

  void Link() const {
    std::string p = Ler("LinkNFSe", "Producao");
    if (p == "*******") p = Ler("LinkNFSe", Proprio("Producao"));
    d.ConfigGeral.ProLinkNFSe = TrocarConfiguracoes(p, "%NomeURL_P%", d.xNomeURL_P);
    std::string h = Ler("LinkNFSe", "Homologacao");
    if (h == "*******") h = Ler("LinkNFSe", Proprio("Homologacao"));
    d.ConfigGeral.HomLinkNFSe = TrocarConfiguracoes(h, "%NomeURL_H%", d.xNomeURL_H);
  }

  void GrupoMsgRet() const {
    TConfigGrupoMsgRet& g = d.ConfigGrupoMsgRet;
    const auto ler = [&](const char* chave) { return Ler("GrupoMsgRet", chave); };
    g.GrupoMsg = ler("GrupoMsg");
    g.Recepcionar = ler("Recepcionar");
    g.ConsSit = ler("ConsSit");
    g.ConsLote = ler("ConsLote");
    g.ConsNFSeRps = ler("ConsNFSeRPS");
    g.ConsNFSe = ler("ConsNFSe");
    g.Cancelar = ler("Cancelar");
    g.Gerar = ler("Gerar");
    g.RecSincrono = ler("RecSincrono");
    g.Substituir = ler("Substituir");
    g.AbrirSessao = ler("AbrirSessao");
    g.FecharSessao = ler("FecharSessao");
    g.ConsURL = ler("ConsURL");
  }

  void Provedor() const {
    Geral();
    Remover();
    NameSpace();
    Assinar();
    XML();
    Schemas();
    SoapAction();
    URLs();
    Envelopes();
    d.ConfigGeral.RetornoNFSe = Modelo("RetornoNFSe");
    Link();
    d.ConfigGeral.DadosSenha = Modelo("DadosSenha");
    GrupoMsgRet();
  }
};

// --- TEmitenteConfNFSe --------------------------------------------------------------------

void TEmitenteConfNFSe::Assign(const TEmitenteConfNFSe& origem) {
  if (&origem == this) return;
  CNPJ = origem.CNPJ;
  InscMun = origem.InscMun;
  RazSocial = origem.RazSocial;
  WebUser = origem.WebUser;
  WebSenha = origem.WebSenha;
  WebFraseSecr = origem.WebFraseSecr;
  WebChaveAcesso = origem.WebChaveAcesso;
  DadosEmitente.Assign(origem.DadosEmitente);
}

// --- TGeralConfNFSe -----------------------------------------------------------------------

TGeralConfNFSe::TGeralConfNFSe(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfNFSe::SetCodigoMunicipio(int valor) {
  codigoMunicipio_ = valor;
  if (valor != 0) SetConfigMunicipio();
}

void TGeralConfNFSe::SetConfigMunicipio() {
  // Nothing read so far counts until both files have been read.
  m_ = TDadosMunicipio();
  const std::string codigo = std::to_string(codigoMunicipio_);

  if (rtl::Trim(pathIniCidades_).empty())
    pathIniCidades_ = rtl::ProgramPath();
  const std::string arqCidades = PastaOuPrograma(pathIniCidades_) + "Cidades.ini";
  if (!rtl::FileExists(arqCidades)) throw rtl::Exception(kNaoEncontrado + arqCidades);

  TDadosMunicipio novo;
  {
    const rtl::TMemIniFile cidades(arqCidades);
    TLeituraMunicipio::Municipio(cidades, codigo, novo);
  }
  if (novo.Provedor == proNenhum)
    throw rtl::Exception("Código do Municipio [" + codigo + "] não Encontrado.");

  const std::string pasta = PastaOuPrograma(pathIniProvedor_);
  const std::string nome = novo.xProvedor + ".ini";
  const std::string arqProvedor = AcharArquivo(pasta, nome);
  if (arqProvedor.empty()) throw rtl::Exception(kNaoEncontrado + pasta + nome);
  {
    const rtl::TMemIniFile provedor(arqProvedor);
    TLeituraMunicipio{provedor, codigo, novo}.Provedor();
  }
  m_ = std::move(novo);
}

void TGeralConfNFSe::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  const auto* nfse = dynamic_cast<const TGeralConfNFSe*>(&origem);
  if (nfse == nullptr || nfse == this) return;
  m_.Provedor = nfse->Provedor();
  emitente_.Assign(nfse->Emitente());
}

// --- TArquivosConfNFSe --------------------------------------------------------------------

TArquivosConfNFSe::TArquivosConfNFSe(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfNFSe::GetPathGer(rtl::TDateTime data, const std::string& cnpj,
                                          const std::string& ie) {
  return GetPath(pathGer_, "NFSe", cnpj, ie, data, "");
}

std::string TArquivosConfNFSe::Pasta(const std::string& caminho, const std::string& literal,
                                     rtl::TDateTime data, const std::string& cnpj,
                                     const std::string& ie) {
  if (!caminho.empty()) return GetPath(caminho, literal, cnpj, ie, data, "");
  const std::string pasta =
      rtl::IncludeTrailingPathDelimiter(GetPathGer(data, cnpj, ie)) + literal;
  if (!rtl::ForceDirectories(pasta))
    throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
  return pasta;
}

std::string TArquivosConfNFSe::GetPathRPS(rtl::TDateTime data, const std::string& cnpj,
                                          const std::string& ie) {
  return Pasta(pathRPS_, "Recibos", data, cnpj, ie);
}

std::string TArquivosConfNFSe::GetPathNFSe(rtl::TDateTime data, const std::string& cnpj,
                                           const std::string& ie) {
  return Pasta(pathNFSe_, "Notas", data, cnpj, ie);
}

std::string TArquivosConfNFSe::GetPathCan(rtl::TDateTime data, const std::string& cnpj,
                                          const std::string& ie) {
  return Pasta(pathCan_, "Can", data, cnpj, ie);
}

void TArquivosConfNFSe::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* nfse = dynamic_cast<const TArquivosConfNFSe*>(&origem);
  if (nfse == nullptr || nfse == this) return;
  emissaoPathNFSe_ = nfse->emissaoPathNFSe_;
  salvarApenasNFSeProcessadas_ = nfse->salvarApenasNFSeProcessadas_;
  pathGer_ = nfse->pathGer_;
  pathRPS_ = nfse->pathRPS_;
  pathNFSe_ = nfse->pathNFSe_;
  pathCan_ = nfse->pathCan_;
  nomeLongoNFSe_ = nfse->nomeLongoNFSe_;
  tabServicosExt_ = nfse->tabServicosExt_;
}

// --- TConfiguracoesNFSe -------------------------------------------------------------------

namespace {

dfe::TFabricasConf FabricasNFSe() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfNFSe>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfNFSe>(c); };
  return f;
}

}  // namespace

TConfiguracoesNFSe::TConfiguracoesNFSe(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "", FabricasNFSe()) {
  WebServices().SetResourceName("RUViNFSeServicos");
}

TGeralConfNFSe& TConfiguracoesNFSe::Geral() {
  return static_cast<TGeralConfNFSe&>(dfe::TConfiguracoes::Geral());
}
const TGeralConfNFSe& TConfiguracoesNFSe::Geral() const {
  return static_cast<const TGeralConfNFSe&>(dfe::TConfiguracoes::Geral());
}
TArquivosConfNFSe& TConfiguracoesNFSe::Arquivos() {
  return static_cast<TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos());
}
const TArquivosConfNFSe& TConfiguracoesNFSe::Arquivos() const {
  return static_cast<const TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos());
}

}  // namespace nfse_legacy
