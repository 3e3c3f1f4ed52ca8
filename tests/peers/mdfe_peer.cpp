#include "tests/peers/mdfe_peer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNsMDFe = "http://www.portalfiscal.inf.br/mdfe";
constexpr const char* kNsSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kVerAplic = "SVRSLOCAL_3.00";

std::string LerArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw std::runtime_error("TMDFePeer: cannot read " + caminho);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GravarArquivo(const std::string& caminho, const std::string& bytes) {
  std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("TMDFePeer: cannot write " + caminho);
}

std::string Aparar(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string AgoraMdfePeer() {
  std::time_t t = std::time(nullptr) - 3 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  return buf;
}

std::string Base64MdfePeer(const std::string& bytes) {
  std::string r(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  r.resize(size_t(n));
  return r;
}

// Standard alphabet with "=" fill, no blanks: what the services accept.
bool DeBase64MdfePeer(const std::string& texto, std::string& bytes) {
  if (texto.size() % 4 != 0) return false;
  bytes.assign(texto.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(texto.data()), int(texto.size()));
  if (n < 0) return false;
  size_t fim = size_t(n);
  for (size_t i = texto.size(); i > 0 && texto[i - 1] == '='; --i) --fim;
  bytes.resize(fim);
  return true;
}

bool GunzipMdfePeer(const std::string& bytes, std::string& out) {
  out.clear();
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  char buf[65536];
  int r = Z_OK;
  while (r == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    out.append(buf, sizeof buf - z.avail_out);
    if (out.size() > (size_t(16) << 20)) r = Z_MEM_ERROR;
  }
  inflateEnd(&z);
  return r == Z_STREAM_END;
}

// ---- XML -----------------------------------------------------------------------------------

struct TLiberarDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDoc = std::unique_ptr<xmlDoc, TLiberarDoc>;

TDoc Analisar(const std::string& texto) {
  TDoc doc(xmlReadMemory(texto.data(), int(texto.size()), "m.xml", nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc && (doc->intSubset || !xmlDocGetRootElement(doc.get()))) doc.reset();
  return doc;
}

bool Nome(const xmlNode* n, const char* local) {
  return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST local) == 0;
}

std::string Namespace(const xmlNode* n) {
  return n && n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : "";
}

xmlNode* PrimeiroElemento(const xmlNode* pai) {
  for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

xmlNode* Filho(const xmlNode* pai, const char* local) {
  for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
    if (Nome(c, local)) return c;
  return nullptr;
}

// The first element of that local name at any depth.
xmlNode* Buscar(xmlNode* n, const char* local) {
  if (!n) return nullptr;
  if (Nome(n, local)) return n;
  for (xmlNode* c = n->children; c; c = c->next)
    if (xmlNode* a = Buscar(c, local)) return a;
  return nullptr;
}

std::string Texto(const xmlNode* n) {
  if (!n) return {};
  xmlChar* c = xmlNodeGetContent(n);
  std::string r = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return Aparar(r);
}

std::string Em(xmlNode* raiz, const char* local) { return Texto(Buscar(raiz, local)); }

std::string AtributoMdfePeer(const xmlNode* n, const char* nome) {
  if (!n) return {};
  xmlChar* v = xmlGetProp(n, BAD_CAST nome);
  std::string r = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return r;
}

// The element as a document of its own, the namespaces it uses declared on it.
std::string Isolado(const xmlNode* n) {
  TDoc doc(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* copia = xmlDocCopyNode(const_cast<xmlNode*>(n), doc.get(), 1);
  xmlDocSetRootElement(doc.get(), copia);
  xmlChar* buf = nullptr;
  int tamanho = 0;
  xmlDocDumpMemoryEnc(doc.get(), &buf, &tamanho, "UTF-8");
  std::string r(reinterpret_cast<const char*>(buf), size_t(tamanho));
  xmlFree(buf);
  return r;
}

std::string SemDeclaracaoMdfePeer(const std::string& xml) {
  if (xml.compare(0, 5, "<?xml") != 0) return xml;
  size_t fim = xml.find("?>");
  fim = fim == std::string::npos ? 0 : fim + 2;
  while (fim < xml.size() && (xml[fim] == '\n' || xml[fim] == '\r')) ++fim;
  return xml.substr(fim);
}

struct TServico {
  const char* caminho;
  const char* nome;       // WSDL name
  const char* operacao;   // action = namespace/wsdl/<nome>/<operacao>
  const char* resultado;  // the reply element
  const char* versao;     // versaoDados
  const char* schema;     // of the message, under mdfe/
};

constexpr TServico kServicos[] = {
    {"/ws/mdfestatusservico/MDFeStatusServico.asmx", "MDFeStatusServico", "mdfeStatusServicoMDF",
     "mdfeStatusServicoMDFResult", "3.00", "3.00/consStatServMDFe_v3.00.xsd"},
    {"/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx", "MDFeRecepcaoSinc", "mdfeRecepcao",
     "mdfeRecepcaoResult", "3.00", "3.00/mdfe_v3.00.xsd"},
    {"/ws/mdfeconsulta/MDFeConsulta.asmx", "MDFeConsulta", "mdfeConsultaMDF",
     "mdfeConsultaMDFResult", "3.00", "3.00/consSitMDFe_v3.00.xsd"},
    {"/ws/mdferecepcaoevento/MDFeRecepcaoEvento.asmx", "MDFeRecepcaoEvento", "mdfeRecepcaoEvento",
     "mdfeRecepcaoEventoResult", "3.00", "3.00/eventoMDFe_v3.00.xsd"},
    {"/ws/mdfeconsnaoenc/MDFeConsNaoEnc.asmx", "MDFeConsNaoEnc", "mdfeConsNaoEnc",
     "mdfeConsNaoEncResult", "3.00", "3.00/consMDFeNaoEnc_v3.00.xsd"},
    {"/WS/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx", "MDFeDistribuicaoDFe",
     "mdfeDistDFeInteresse", "mdfeDistDFeInteresseResult", "1.00",
     "distdfe-1.00/distDFeInt_v1.00.xsd"},
};

struct TDetalheEvento {
  const char* tpEvento;
  const char* grupo;
  const char* schema;
  const char* xEvento;
};
constexpr TDetalheEvento kDetalhes[] = {
    {"110111", "evCancMDFe", "evCancMDFe_v3.00.xsd", "Cancelamento"},
    {"110112", "evEncMDFe", "evEncMDFe_v3.00.xsd", "Encerramento"},
    {"110114", "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd", "Inclusao Condutor"},
    {"110115", "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd", "Inclusao DF-e"},
    {"110116", "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd", "Pagamento Operacao MDF-e"},
    {"110117", "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd", "Confirmacao Servico"},
    {"110118", "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd", "Alteracao Pagamento"},
};

struct TManifesto {
  std::string chave, nProt, digVal, dhRecbto, protocolo;
  int situacao = 100;  // 100, 101 cancelled, 132 closed
  std::vector<std::string> eventos;  // procEventoMDFe texts
};

struct TResposta {
  int cStat = 0;
  std::string xml;
};

}  // namespace

struct TMDFePeer::Impl {
  TMDFePeerOptions opcoes;
  std::string schemas;  // the folder holding mdfe/
  std::string fixtures;
  std::string trabalho;
  mutable std::mutex mutex;
  std::vector<TMDFeRequest> pedidos;
  std::map<std::string, TManifesto> manifestos;
  std::vector<std::pair<std::string, std::string>> distribuicao;
  int rejeitarCStat = 0;
  std::string rejeitarMotivo;
  int loteCStat = 0;
  std::string loteMotivo;
  long long sequencia = 1;
  int arquivos = 0;
  std::unique_ptr<TTlsPeer> peer;

  std::string Preencher(const std::string& arquivo,
                        const std::vector<std::pair<std::string, std::string>>& valores) const {
    std::string t = LerArquivo(fixtures + "/" + arquivo);
    for (const auto& [nome, valor] : valores) {
      const std::string marca = "{{" + nome + "}}";
      for (size_t p = t.find(marca); p != std::string::npos; p = t.find(marca, p + valor.size()))
        t.replace(p, marca.size(), valor);
    }
    return t;
  }

  std::string Temporario(const std::string& conteudo) {
    const std::string nome = trabalho + "/m" + std::to_string(++arquivos) + ".xml";
    GravarArquivo(nome, conteudo);
    return nome;
  }

  // "" when the command succeeded, else its output.
  std::string Rodar(const std::string& comando, const std::string& arquivo) {
    const std::string saida = arquivo + ".out";
    const int rc = std::system((comando + " > '" + saida + "' 2>&1").c_str());
    std::string texto;
    try {
      texto = LerArquivo(saida);
    } catch (const std::exception&) {
    }
    std::remove(saida.c_str());
    return rc == 0 ? std::string() : (texto.empty() ? comando + " failed" : texto);
  }

  std::string Validar(const std::string& xml, const std::string& schema) {
    const std::string arquivo = Temporario(xml);
    std::string r = Rodar("xmllint --noout --nonet --schema '" + schemas + "/mdfe/" + schema + "' '" +
                              arquivo + "'",
                          arquivo);
    std::remove(arquivo.c_str());
    return r;
  }

  std::string VerificarAssinatura(const std::string& xml, const char* elemento) {
    const std::string arquivo = Temporario(xml);
    std::string r = Rodar("xmlsec1 --verify --trusted-pem '" + PkiFile("ca.pem") +
                              "' --id-attr:Id " + elemento + " '" + arquivo + "'",
                          arquivo);
    std::remove(arquivo.c_str());
    return r;
  }

  std::string NovoProtocolo() {
    std::string s = std::to_string(sequencia++);
    return "935" + std::string(12 - s.size(), '0') + s;
  }

  TPeerResponse Envelope(const TServico& s, const std::string& corpo, int status = 200) const {
    TPeerResponse r;
    r.Status = status;
    r.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
    r.Body = Preencher("soap-envelope.xml", {{"resultado", s.resultado}, {"servico", s.nome}, {"corpo", corpo}});
    return r;
  }

  TPeerResponse Falha(const std::string& motivo) const {
    TPeerResponse r;
    r.Status = 500;
    r.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
    r.Body = std::string("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"") + kNsSoap12 +
             "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code>"
             "<soap:Reason><soap:Text xml:lang=\"pt\">" + motivo +
             "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
    return r;
  }

  TPeerResponse Atender(const TPeerRequest& pedido) {
    std::lock_guard<std::mutex> trava(mutex);
    TMDFeRequest registro;
    const TServico* servico = nullptr;
    for (const TServico& s : kServicos)
      if (pedido.Path == s.caminho) servico = &s;
    auto recusar = [&](const std::string& motivo) {
      registro.Detail = motivo;
      pedidos.push_back(registro);
      return Falha(motivo);
    };
    if (servico == nullptr) return recusar("servico desconhecido: " + pedido.Path);
    registro.Service = servico->nome;
    const std::string wsdl = std::string(kNsMDFe) + "/wsdl/" + servico->nome;
    if (pedido.Header("Content-Type").find("application/soap+xml") == std::string::npos)
      return recusar("Content-Type não é SOAP 1.2");
    TDoc envelope = Analisar(pedido.Body);
    xmlNode* raiz = envelope ? xmlDocGetRootElement(envelope.get()) : nullptr;
    if (!Nome(raiz, "Envelope") || Namespace(raiz) != kNsSoap12) return recusar("envelope SOAP 1.2 inválido");
    xmlNode* cab = Filho(Filho(raiz, "Header"), "mdfeCabecMsg");
    xmlNode* dados = Filho(Filho(raiz, "Body"), "mdfeDadosMsg");
    if (!cab || Namespace(cab) != wsdl) return recusar("mdfeCabecMsg ausente ou fora do namespace " + wsdl);
    if (!dados || Namespace(dados) != wsdl) return recusar("mdfeDadosMsg ausente ou fora do namespace " + wsdl);
    registro.Header = Isolado(cab);
    if (Texto(Filho(cab, "versaoDados")) != servico->versao) return recusar("versaoDados inválida");
    const std::string cUF = Texto(Filho(cab, "cUF"));

    std::string mensagem;
    if (std::string(servico->nome) == "MDFeRecepcaoSinc") {
      std::string gz;
      if (!DeBase64MdfePeer(Texto(dados), gz)) return recusar("Base64 inválido");
      if (gz.size() < 18 || uint8_t(gz[0]) != 0x1F || uint8_t(gz[1]) != 0x8B || gz[2] != 8 || gz[3] != 0 ||
          gz[4] != 0 || gz[5] != 0 || gz[6] != 0 || gz[7] != 0 || uint8_t(gz[9]) != 0xFF)
        return recusar("cabeçalho gzip diferente de 1F 8B 08 00, mtime 0, SO FF");
      if (!GunzipMdfePeer(gz, mensagem)) return recusar("gzip inválido");
      if (mensagem.compare(0, 5, "<MDFe") != 0 || mensagem.size() < 7 ||
          mensagem.compare(mensagem.size() - 7, 7, "</MDFe>") != 0)
        return recusar("a mensagem deve ir de <MDFe a </MDFe>, sem declaração");
    } else {
      xmlNode* m = PrimeiroElemento(dados);
      if (!m) return recusar("mdfeDadosMsg vazio");
      mensagem = SemDeclaracaoMdfePeer(Isolado(m));
    }
    registro.Message = mensagem;
    TResposta resposta = Responder(*servico, mensagem, cUF, registro.Detail);
    registro.CStat = resposta.cStat;
    pedidos.push_back(registro);
    return Envelope(*servico, resposta.xml);
  }

  TResposta Responder(const TServico& s, const std::string& mensagem, const std::string& cUF,
                      std::string& detalhe) {
    TDoc doc = Analisar(mensagem);
    xmlNode* m = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    const std::string nome = s.nome;
    const std::string tpAmb = Em(m, "tpAmb");
    auto invalida = [&](const std::string& relatorio, const std::string& resultado) {
      detalhe = relatorio;
      return TResposta{215, Preencher(resultado, {{"tpAmb", tpAmb.empty() ? "2" : tpAmb},
                                                  {"verAplic", kVerAplic},
                                                  {"cStat", "215"},
                                                  {"xMotivo", "Rejeicao: Falha no schema XML"},
                                                  {"cUF", cUF},
                                                  {"protMDFe", ""},
                                                  {"eventos", ""},
                                                  {"manifestos", ""}})};
    };
    if (nome == "MDFeStatusServico") {
      if (std::string r = Validar(mensagem, s.schema); !r.empty()) return invalida(r, "retConsSitMDFe.xml");
      return {107, Preencher("retConsStatServMDFe.xml",
                             {{"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"cUF", cUF}, {"dhRecbto", AgoraMdfePeer()}})};
    }
    if (nome == "MDFeRecepcaoSinc") return Recepcao(mensagem, m, s, cUF, detalhe);
    if (nome == "MDFeConsulta") {
      if (std::string r = Validar(mensagem, s.schema); !r.empty()) return invalida(r, "retConsSitMDFe.xml");
      return Situacao(Em(m, "chMDFe"), tpAmb, cUF);
    }
    if (nome == "MDFeRecepcaoEvento") return Evento(mensagem, m, s, detalhe);
    if (nome == "MDFeConsNaoEnc") {
      if (std::string r = Validar(mensagem, s.schema); !r.empty()) return invalida(r, "retConsMDFeNaoEnc.xml");
      std::string documento = Em(m, "CNPJ");
      if (documento.empty()) documento = Em(m, "CPF");
      std::string lista;
      for (const auto& [chave, man] : manifestos)
        if (man.situacao == 100 && chave.find(documento) == 6)
          lista += "<infMDFe><chMDFe>" + chave + "</chMDFe><nProt>" + man.nProt + "</nProt></infMDFe>";
      const int cStat = lista.empty() ? 112 : 111;
      return {cStat, Preencher("retConsMDFeNaoEnc.xml",
                               {{"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"cStat", std::to_string(cStat)},
                                {"xMotivo", cStat == 111 ? "Consulta realizada com sucesso"
                                                         : "Nao existe MDF-e nao encerrado"},
                                {"cUF", cUF}, {"manifestos", lista}})};
    }
    // Distribution.
    if (std::string r = Validar(mensagem, s.schema); !r.empty()) {
      detalhe = r;
      return {215, Preencher("retDistDFeInt.xml", {{"tpAmb", "2"}, {"verAplic", kVerAplic}, {"cStat", "215"},
                                                   {"xMotivo", "Rejeicao: Falha no schema XML"},
                                                   {"dhResp", AgoraMdfePeer()}, {"ultNSU", "000000000000000"},
                                                   {"maxNSU", "000000000000000"}, {"lote", ""}})};
    }
    std::string lote;
    int nsu = 0;
    for (const auto& [xml, schema] : distribuicao) {
      char n[20];
      std::snprintf(n, sizeof n, "%015d", ++nsu);
      lote += std::string("<docZip NSU=\"") + n + "\" schema=\"" + schema + "\">" + Base64MdfePeer(Gzip(xml)) + "</docZip>";
    }
    const int cStat = lote.empty() ? 137 : 138;
    char ult[20];
    std::snprintf(ult, sizeof ult, "%015d", nsu);
    return {cStat, Preencher("retDistDFeInt.xml",
                             {{"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"cStat", std::to_string(cStat)},
                              {"xMotivo", cStat == 137 ? "Nenhum documento localizado" : "Documento(s) localizado(s)"},
                              {"dhResp", AgoraMdfePeer()}, {"ultNSU", ult}, {"maxNSU", ult},
                              {"lote", lote.empty() ? "" : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>"}})};
  }

  std::string Protocolo(const TManifesto& man, const std::string& tpAmb, int cStat, const std::string& xMotivo,
                        bool comProtocolo) const {
    return Preencher("protMDFe.xml", {{"nProt", man.nProt.empty() ? "000000000000000" : man.nProt},
                                      {"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"chMDFe", man.chave},
                                      {"dhRecbto", man.dhRecbto},
                                      {"nProtTag", comProtocolo ? "<nProt>" + man.nProt + "</nProt>" : ""},
                                      {"digVal", man.digVal}, {"cStat", std::to_string(cStat)},
                                      {"xMotivo", xMotivo}});
  }

  TResposta Recepcao(const std::string& mensagem, xmlNode* m, const TServico& s, const std::string& cUF,
                     std::string& detalhe) {
    const std::string tpAmb = Em(m, "tpAmb");
    auto responder = [&](int cStat, const std::string& xMotivo, const TManifesto& man, bool autorizado) {
      return TResposta{cStat, Preencher("retMDFe.xml",
                                        {{"tpAmb", tpAmb}, {"cUF", cUF}, {"verAplic", kVerAplic},
                                         {"protMDFe", Protocolo(man, tpAmb, cStat, xMotivo, autorizado)}})};
    };
    TManifesto man;
    xmlNode* inf = Buscar(m, "infMDFe");
    man.chave = AtributoMdfePeer(inf, "Id").substr(std::min<size_t>(4, AtributoMdfePeer(inf, "Id").size()));
    man.digVal = Em(m, "DigestValue");
    man.dhRecbto = AgoraMdfePeer();
    std::string r = Validar(mensagem, s.schema);
    if (r.empty())
      if (xmlNode* rodo = Buscar(m, "rodo")) r = Validar(Isolado(rodo), "3.00/mdfeModalRodoviario_v3.00.xsd");
    if (!r.empty()) {
      detalhe = r;
      return responder(215, "Rejeicao: Falha no schema XML", man, false);
    }
    if (std::string a = VerificarAssinatura(mensagem, "infMDFe"); !a.empty()) {
      detalhe = a;
      return responder(297, "Rejeicao: Assinatura difere do calculado", man, false);
    }
    if (rejeitarCStat != 0) {
      const int cStat = rejeitarCStat;
      rejeitarCStat = 0;
      return responder(cStat, rejeitarMotivo, man, false);
    }
    man.nProt = NovoProtocolo();
    man.protocolo = Protocolo(man, tpAmb, 100, "Autorizado o uso do MDF-e", true);
    manifestos[man.chave] = man;
    return responder(100, "Autorizado o uso do MDF-e", man, true);
  }

  TResposta Situacao(const std::string& chave, const std::string& tpAmb, const std::string& cUF) {
    auto it = manifestos.find(chave);
    if (it == manifestos.end())
      return {217, Preencher("retConsSitMDFe.xml",
                             {{"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"cStat", "217"},
                              {"xMotivo", "Rejeicao: MDF-e nao consta na base de dados da SEFAZ"},
                              {"cUF", cUF}, {"protMDFe", ""}, {"eventos", ""}})};
    const TManifesto& man = it->second;
    std::string eventos;
    for (const std::string& e : man.eventos) eventos += e;
    const int cStat = man.situacao;
    const char* motivo = cStat == 101 ? "Cancelamento de MDF-e homologado"
                         : cStat == 132 ? "Encerramento de MDF-e homologado"
                                        : "Autorizado o uso do MDF-e";
    return {cStat, Preencher("retConsSitMDFe.xml",
                             {{"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"cStat", std::to_string(cStat)},
                              {"xMotivo", motivo}, {"cUF", cUF}, {"protMDFe", man.protocolo},
                              {"eventos", eventos}})};
  }

  TResposta Evento(const std::string& mensagem, xmlNode* m, const TServico& s, std::string& detalhe) {
    const std::string tpAmb = Em(m, "tpAmb");
    const std::string cOrgao = Em(m, "cOrgao");
    auto lote = [&](int cStat, const std::string& xMotivo, const std::string& registro) {
      return TResposta{cStat, Preencher("retEventoMDFe.xml",
                                        {{"nProt", registro.empty() ? "000000000000000" : NovoProtocolo()},
                                         {"tpAmb", tpAmb}, {"verAplic", kVerAplic}, {"cOrgao", cOrgao},
                                         {"cStat", std::to_string(cStat)}, {"xMotivo", xMotivo},
                                         {"detalhe", registro}})};
    };
    std::string r = Validar(mensagem, s.schema);
    const std::string tpEvento = Em(m, "tpEvento");
    const TDetalheEvento* d = nullptr;
    for (const TDetalheEvento& x : kDetalhes)
      if (tpEvento == x.tpEvento) d = &x;
    if (r.empty() && d != nullptr) {
      xmlNode* grupo = Buscar(m, d->grupo);
      r = grupo ? Validar(Isolado(grupo), std::string("3.00/") + d->schema) : "grupo do evento ausente";
    }
    if (!r.empty()) {
      detalhe = r;
      return lote(215, "Rejeicao: Falha no schema XML", "");
    }
    if (std::string a = VerificarAssinatura(mensagem, "infEvento"); !a.empty()) {
      detalhe = a;
      return lote(297, "Rejeicao: Assinatura difere do calculado", "");
    }
    if (loteCStat != 0) {
      const int cStat = loteCStat;
      loteCStat = 0;
      return lote(cStat, loteMotivo, "");
    }
    const std::string chave = Em(m, "chMDFe");
    auto it = manifestos.find(chave);
    if (it == manifestos.end()) return lote(217, "Rejeicao: MDF-e nao consta na base de dados da SEFAZ", "");
    const std::string nProt = NovoProtocolo();
    const std::string registro = Preencher("retEventoMDFe-registrado.xml",
                                           {{"chMDFe", chave}, {"tpEvento", tpEvento},
                                            {"xEvento", d ? d->xEvento : ""}, {"nSeqEvento", Em(m, "nSeqEvento")},
                                            {"dhRegEvento", AgoraMdfePeer()}, {"nProt", nProt}});
    TResposta resposta{135, Preencher("retEventoMDFe.xml",
                                      {{"nProt", nProt}, {"tpAmb", tpAmb}, {"verAplic", kVerAplic},
                                       {"cOrgao", cOrgao}, {"cStat", "135"},
                                       {"xMotivo", "Evento registrado e vinculado a MDF-e"},
                                       {"detalhe", registro}})};
    const std::string ret = resposta.xml;
    it->second.eventos.push_back(std::string("<procEventoMDFe versao=\"3.00\" xmlns=\"") + kNsMDFe + "\">" +
                                 mensagem + SemDeclaracaoMdfePeer(ret) + "</procEventoMDFe>");
    if (tpEvento == "110111") it->second.situacao = 101;
    if (tpEvento == "110112") it->second.situacao = 132;
    return resposta;
  }
};

TMDFePeer::TMDFePeer(TMDFePeerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->opcoes = std::move(options);
  std::string schemas = impl_->opcoes.SchemasDir;
  if (schemas.empty()) {
    const char* env = std::getenv("QUORVANTIX_SCHEMAS");
    schemas = env && *env ? env : std::string(QV_SOURCE_DIR) + "/../shared/schemas";
  }
  if (!fs::is_directory(schemas + "/mdfe/3.00"))
    throw std::runtime_error("TMDFePeer: no MDF-e schemas under " + schemas);
  impl_->schemas = schemas;
  impl_->fixtures = std::string(QV_SOURCE_DIR) + "/tests/fixtures/mdfe/sefaz";
  char modelo[] = "/tmp/qv-mdfe-peer-XXXXXX";
  if (mkdtemp(modelo) == nullptr) throw std::runtime_error("TMDFePeer: mkdtemp");
  impl_->trabalho = modelo;
  impl_->peer = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& r) { return impl_->Atender(r); }, TPeerTls::RequireClientCert);
  impl_->peer->Start();
}

TMDFePeer::~TMDFePeer() {
  impl_->peer->Stop();
  std::error_code ec;
  fs::remove_all(impl_->trabalho, ec);
}

std::string TMDFePeer::Url(const std::string& path) const { return impl_->peer->Url(path); }

std::string TMDFePeer::ServicosIni() const {
  std::string servicos;
  for (const char* v : {"1.00", "3.00"}) {
    servicos += std::string("MDFeStatusServico_") + v + "=" + Url(kServicos[0].caminho) + "\n";
    servicos += std::string("MDFeConsultaProtocolo_") + v + "=" + Url(kServicos[2].caminho) + "\n";
    servicos += std::string("RecepcaoEvento_") + v + "=" + Url(kServicos[3].caminho) + "\n";
    servicos += std::string("MDFeConsNaoEnc_") + v + "=" + Url(kServicos[4].caminho) + "\n";
    servicos += std::string("MDFeRecepcao_") + v + "=" + Url("/ws/mdferecepcao/MDFeRecepcao.asmx") + "\n";
    servicos += std::string("MDFeRetRecepcao_") + v + "=" + Url("/ws/mdferetrecepcao/MDFeRetRecepcao.asmx") + "\n";
  }
  servicos += "MDFeRecepcaoSinc_3.00=" + Url(kServicos[1].caminho) + "\n";
  servicos += "MDFeDistDFeInt_1.00=" + Url(kServicos[5].caminho) + "\n";
  servicos += "URL-QRCode=" + Url("/mdfe/qrCode") + "\n";
  servicos += "URL-ConsultaMDFe=" + Url("/MDFe/consulta") + "\n";
  std::string ini;
  for (const char* amb : {"P", "H"}) ini += std::string("[MDFe_SVRS_") + amb + "]\n" + servicos + "\n";
  for (const char* uf : {"RO", "AC", "AM", "RR", "PA", "AP", "TO", "MA", "PI", "CE", "RN", "PB", "PE", "AL",
                         "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "MS", "MT", "GO", "DF"})
    for (const char* amb : {"P", "H"})
      ini += std::string("[MDFe_") + uf + "_" + amb + "]\nUsar=MDFe_SVRS_" + amb + "\n\n";
  return ini;
}

void TMDFePeer::RejectNextManifest(int cStat, const std::string& xMotivo) {
  std::lock_guard<std::mutex> trava(impl_->mutex);
  impl_->rejeitarCStat = cStat;
  impl_->rejeitarMotivo = xMotivo;
}

void TMDFePeer::AnswerNextEventBatch(int cStat, const std::string& xMotivo) {
  std::lock_guard<std::mutex> trava(impl_->mutex);
  impl_->loteCStat = cStat;
  impl_->loteMotivo = xMotivo;
}

void TMDFePeer::QueueDistribution(const std::string& xml, const std::string& schema) {
  std::lock_guard<std::mutex> trava(impl_->mutex);
  impl_->distribuicao.emplace_back(xml, schema);
}

std::vector<TMDFeRequest> TMDFePeer::Requests() const {
  std::lock_guard<std::mutex> trava(impl_->mutex);
  return impl_->pedidos;
}

}  // namespace qvtest
