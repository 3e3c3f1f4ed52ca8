#include "fiscal/nfse/providers/issgoiania_abrasf.h"

#include <fstream>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kArquivoCidadesGoiania = "CidadesISSGoiania.txt";

constexpr TOperacaoMembro kOperacoesGoiania[] = {
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRps", "", "ConsultarNfseRpsResposta"},
};

// The host base without a closing "/".
std::string HostGoiania(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

class TClienteGoiania : public TRUViNFSeXWebserviceMembro {
public:
  TClienteGoiania(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string host)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesGoiania,
                                   lpEntidades | lpSemDeclaracao | lpEspacos),
        servico_(HostGoiania(std::move(host)) + "/ws/") {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string&,
                     const std::string& aMSG) override {
    const std::string op = std::string("ws:") + o.op;
    return "<" + op + ">" + ElementoXml("ws:ArquivoXML", EscaparCarga(aMSG)) + "</" + op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override { return servico_ + o.op; }
  TListaTextos Namespaces() override { return {"xmlns:ws=\"" + servico_ + "\""}; }
  TListaTextos Tags(const TOperacaoMembro& o) override {
    return {std::string(o.op) + "Result", o.resposta};
  }

private:
  std::string servico_;
};

// The city of the address's municipality code from the file beside the program: its name,
// and its state when the address has none.
void CidadeDoArquivoGoiania(TEndereco& end) {
  end.xMunicipio.clear();
  if (end.CodigoMunicipio.empty()) return;
  const std::string chave = end.CodigoMunicipio.substr(1);
  std::ifstream arquivo(rtl::ProgramPath() + kArquivoCidadesGoiania, std::ios::binary);
  std::string linha;
  while (std::getline(arquivo, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::size_t p1 = linha.find(';');
    if (linha.substr(0, p1) != chave) continue;
    if (p1 == std::string::npos) return;
    const std::size_t p2 = linha.find(';', p1 + 1);
    end.xMunicipio = rtl::Trim(linha.substr(p1 + 1, p2 == std::string::npos ? p2 : p2 - p1 - 1));
    if (end.UF.empty() && p2 != std::string::npos) end.UF = rtl::Trim(linha.substr(p2 + 1));
    return;
  }
}

// An answer's address group without its country (no fallback to Logradouro), the city from
// the file.
void LerEnderecoNacionalGoiania(const dfe::TRUViXmlNode& e, TEndereco& end) {
  end.Endereco = abrasf::Texto(&e, "Endereco");
  end.Numero = abrasf::Texto(&e, "Numero");
  end.Complemento = abrasf::Texto(&e, "Complemento");
  end.Bairro = abrasf::Texto(&e, "Bairro");
  end.CodigoMunicipio = abrasf::Texto(&e, "CodigoMunicipio");
  end.UF = abrasf::Texto(&e, "Uf");
  end.CEP = abrasf::Texto(&e, "Cep");
  CidadeDoArquivoGoiania(end);
}

// The RPS number of a returned InfNfse, as Goiania places it; "" without one.
std::string NumeroRpsGoiania(const dfe::TRUViXmlNode* inf) {
  return abrasf::Texto(
      abrasf::Filho(abrasf::Filho(inf, "DeclaracaoPrestacaoServico"), "IdentificacaoRps"),
      "Numero");
}

}  // namespace

// ---- Writer and reader ---------------------------------------------------------------------

void TNFSeW_ISSGoiania200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = dfe::tcDatHor;
  FormatoCompetencia = dfe::tcDatHor;
  NrOcorrCodTribMun_1 = 1;
  NrOcorrItemListaServico = NrOcorrCodigoCNAE = NrOcorrExigibilidadeISS = NrOcorrMunIncid = -1;
  NrOcorrIssRetido = NrOcorrRespRetencao = NrOcorrValorIss = NrOcorrDescCond = -1;
  NrOcorrCompetencia = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}

void TNFSeW_ISSGoiania200::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = "rps" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

void TNFSeR_ISSGoiania200::LerEnderecoPrestador(const dfe::TRUViXmlNode* no,
                                                const std::string& nome) {
  const dfe::TRUViXmlNode* e = abrasf::Filho(no, nome);
  if (e == nullptr) return;
  TEndereco& end = NFSe().Prestador.Endereco;
  LerEnderecoNacionalGoiania(*e, end);
  end.CodigoPais = abrasf::Inteiro(e, "CodigoPais");
}

void TNFSeR_ISSGoiania200::LerEnderecoTomador(const dfe::TRUViXmlNode* no) {
  TEndereco& end = NFSe().Tomador.Endereco;
  if (const dfe::TRUViXmlNode* e = abrasf::Filho(no, "Endereco"))
    LerEnderecoNacionalGoiania(*e, end);
  if (const dfe::TRUViXmlNode* x = abrasf::Filho(no, "EnderecoExterior")) {
    const std::string completo = abrasf::Texto(x, "EnderecoCompletoExterior");
    if (!completo.empty()) end.Endereco = completo;
    end.CodigoPais = abrasf::Inteiro(x, "CodigoPais");
    if (end.CodigoPais != 1058 && end.CodigoPais != 0) end.UF = "EX";
  }
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProviderISSGoiania200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = false;
  s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
  s.CancelarNfse = s.SubstituirNfse = false;
  ConfigAssinar().LoteGerarNFSe = true;
  ConfigAssinar().IncluirURI = false;
  // A missing host is refused when the client is made; the configuration never raises.
  const std::string host = NameSpaceDoINI(*this, false);
  if (!host.empty()) DefinirTodosNameSpaces(HostGoiania(host) + "/xsd/nfse_gyn_v02.xsd");
  DefinirTodosSchemas("nfse_gyn_v02.xsd");
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSGoiania200, TNFSeW_ISSGoiania200, TNFSeR_ISSGoiania200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSGoiania200::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClienteGoiania>(Owner(), metodo, url,
                                           NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderISSGoiania200::ValidarMensagem(TNFSeWebserviceResponse& r,
                                                     TMetodo metodo) {
  if (metodo == tmGerar) {
    static const std::string kFimAssinatura = "</Signature>";
    static const std::string kFimDeclaracao = "</InfDeclaracaoPrestacaoServico>";
    std::string& xml = r.ArquivoEnvio;
    std::string assinatura;
    const std::size_t ini = xml.find("<Signature");
    const std::size_t fim = ini == std::string::npos ? ini : xml.find(kFimAssinatura, ini);
    if (fim != std::string::npos) {
      assinatura = xml.substr(ini, fim + kFimAssinatura.size() - ini);
      xml = rtl::StringReplace(xml, assinatura, "", rtl::rfReplaceAll);
    }
    const std::size_t decl = xml.find(kFimDeclaracao);
    if (decl != std::string::npos)
      xml = xml.substr(0, decl + kFimDeclaracao.size()) + assinatura + "</Rps></GerarNfseEnvio>";
  }
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
}

void TRUViNFSeProviderISSGoiania200::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Data = abrasf::Data(&raiz, "DataRecebimento", dfe::tcDatHor);
    r.Protocolo = abrasf::Texto(&raiz, "Protocolo");
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    const dfe::TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
    if (lista == nullptr)
      return abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
    const std::vector<dfe::TRUViXmlNode*> comps = abrasf::Filhos(lista, "CompNfse");
    if (comps.empty()) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const dfe::TRUViXmlNode* comp : comps) {
      const dfe::TRUViXmlNode* inf = abrasf::Filho(abrasf::Filho(comp, "Nfse"), "InfNfse");
      if (inf == nullptr) continue;
      r.NumeroNota = abrasf::Texto(inf, "Numero");
      r.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
      // Without the RPS identification the note is found by its number, else appended: an
      // issued NFS-e is never dropped.
      const std::string rps = NumeroRpsGoiania(inf);
      TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
      if (nota == nullptr && !r.NumeroNota.empty()) nota = notas.FindByNFSe(r.NumeroNota);
      CarregarESalvar(nota, *comp);
    }
  });
}

void TRUViNFSeProviderISSGoiania200::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* comp = abrasf::Filho(&raiz, "CompNfse");
    if (comp == nullptr) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    if (const dfe::TRUViXmlNode* canc = abrasf::Filho(comp, "NfseCancelamento")) {
      if (const dfe::TRUViXmlNode* conf = abrasf::Filho(canc, "Confirmacao"))
        r.Data = abrasf::Data(conf, "DataHora", dfe::tcDatHor);
      r.DescSituacao = "Nota Cancelada";
    }
    const dfe::TRUViXmlNode* nfse = abrasf::Filho(comp, "Nfse");
    if (nfse == nullptr) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    const dfe::TRUViXmlNode* inf = abrasf::Filho(nfse, "InfNfse");
    if (inf == nullptr) return;
    r.NumeroNota = abrasf::Texto(inf, "Numero");
    r.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", dfe::tcDatHor);
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (nota == nullptr) {
      const std::string rps = NumeroRpsGoiania(inf);
      if (!rps.empty()) nota = notas.FindByRps(rps);
    }
    CarregarESalvar(nota, *comp);
  });
}

bool TRUViNFSeProviderISSGoiania200::MensagemEhAlerta(const std::string& codigo,
                                                      const std::string& mensagem,
                                                      const std::string& correcao) {
  return codigo == "L000" ||
         TRUViNFSeProviderABRASFv2::MensagemEhAlerta(codigo, mensagem, correcao);
}

bool TRUViNFSeProviderISSGoiania200::MensagemEhErro(const std::string& codigo,
                                                    const std::string& mensagem,
                                                    const std::string& correcao) {
  return codigo != "L000" && TRUViNFSeProviderABRASFv2::MensagemEhErro(codigo, mensagem, correcao);
}

}  // namespace nfse
