// eFrete answers: one response element per operation holding one result element; the reader
// looks for every field and group it knows inside the result and fills what it finds.
#include <string>

#include "fiscal/ciot/layouts/ciot_retorno.h"
#include "fiscal/ciot/layouts/retorno_internal.h"
#include "platform/rtl/encoding.h"

namespace ciot {

using namespace retorno;

namespace {

constexpr const char* kOperacoes[] = {
    "Login", "Logout", "Gravar", "AdicionarOperacaoTransporte", "RetificarOperacaoTransporte",
    "CancelarOperacaoTransporte",
    "ObterCodigoIdentificacaoOperacaoTransportePorIdOperacaoCliente",
    "ObterOperacaoTransportePdf", "AdicionarViagem", "AdicionarPagamento", "CancelarPagamento",
    "EncerrarOperacaoTransporte", "ConsultarTipoCarga", "AlterarDataLiberacaoPagamento",
    "RegistrarPagamentoQuitacao", "RegistrarQuantidadeDaMercadoriaNoDesembarque"};
// The results follow the responses' order except for the last two.
constexpr const char* kResultados[] = {
    "Login", "Logout", "Gravar", "AdicionarOperacaoTransporte", "RetificarOperacaoTransporte",
    "CancelarOperacaoTransporte",
    "ObterCodigoIdentificacaoOperacaoTransportePorIdOperacaoCliente",
    "ObterOperacaoTransportePdf", "AdicionarViagem", "AdicionarPagamento", "CancelarPagamento",
    "EncerrarOperacaoTransporte", "ConsultarTipoCarga", "AlterarDataLiberacaoPagamento",
    "RegistrarQuantidadeDaMercadoriaNoDesembarque", "RegistrarPagamentoQuitacao"};

void EnderecoETelefones(dfe::TLeitor& l, TEndereco& e, TTelefones& t) {
  if (!l.rExtrai(4, "Endereco").empty()) {
    e.Bairro = Texto(l, "Bairro");
    e.Rua = Texto(l, "Rua");
    e.Numero = Texto(l, "Numero");
    e.Complemento = Texto(l, "Complemento");
    e.CEP = Texto(l, "CEP");
    e.CodigoMunicipio = Inteiro(l, "CodigoMunicipio");
  }
  if (!l.rExtrai(4, "Telefones").empty()) {
    const auto um = [&](const char* tag, TTelefone& f) {
      if (l.rExtrai(5, tag).empty()) return;
      f.DDD = Inteiro(l, "DDD");
      f.Numero = Inteiro(l, "Numero");
    };
    um("Celular", t.Celular);
    um("Fixo", t.Fixo);
    um("Fax", t.Fax);
  }
}

void Mensagens(dfe::TLeitor& l, const char* grupo, TMensagemCollection& lista) {
  if (l.rExtrai(3, grupo).empty()) return;
  for (int i = 1; !l.rExtrai(4, "string", "", i).empty(); ++i)
    lista.New().Mensagem = Texto(l, "string");
}

}  // namespace

bool TRetornoEnvio::LerRetorno_eFrete() {
  dfe::TLeitor& l = leitor_;
  TRetEnvio& r = retEnvio_;
  bool achou = false;
  for (const char* op : kOperacoes)
    if (!l.rExtrai(1, std::string(op) + "Response").empty()) {
      achou = true;
      break;
    }
  if (!achou) return false;
  achou = false;
  for (const char* op : kResultados)
    if (!l.rExtrai(2, std::string(op) + "Result").empty()) {
      achou = true;
      break;
    }
  if (!achou) return true;

  try {
    r.Versao = TextoInteiro(l, "Versao");
    r.Sucesso = Texto(l, "Sucesso");
    r.ProtocoloServico = Texto(l, "ProtocoloServico");
    r.Token = Texto(l, "Token");
    const std::string pdf = Bruto(l, "Pdf");
    if (!pdf.empty()) r.PDF = rtl::DecodeBase64(pdf);
    r.CodigoIdentificacaoOperacao = Texto(l, "CodigoIdentificacaoOperacao");
    r.Data = Data(l, dfe::tcDatHor, "Data");
    r.Protocolo = Texto(l, "Protocolo");
    r.DataRetificacao = Data(l, dfe::tcDatHor, "DataRetificacao");
    r.QuantidadeViagens = Inteiro(l, "QuantidadeViagens");
    r.QuantidadePagamentos = Inteiro(l, "QuantidadePagamentos");
    r.IdPagamentoCliente = Texto(l, "IdPagamentoCliente");
    r.ValorLiquido = Decimal(l, dfe::tcDe2, "ValorLiquido");
    r.ValorQuebra = Decimal(l, dfe::tcDe2, "ValorQuebra");
    r.ValorDiferencaDeFrete = Decimal(l, dfe::tcDe2, "ValorDiferencaDeFrete");
    const std::string estado = Texto(l, "EstadoCiot");
    r.EstadoCiot = estado.empty() ? ecEmViagem : StrToEstadoCIOT(estado);

    if (!l.rExtrai(3, "Proprietario").empty()) {
      TGravarProprietario& p = r.Proprietario;
      p.CNPJ = Texto(l, "CNPJ");
      p.RazaoSocial = Texto(l, "RazaoSocial");
      p.RNTRC = Texto(l, "RNTRC");
      const std::string tipo = Texto(l, "Tipo");
      p.Tipo = tipo.empty() ? tpTAC : StrToTipoProprietario(tipo);
      p.TACouEquiparado = TextoLogico(l, "TACouEquiparado");
      p.DataValidadeRNTRC = Data(l, dfe::tcDat, "DataValidadeRNTRC");
      p.RNTRCAtivo = TextoLogico(l, "RNTRCAtivo");
      EnderecoETelefones(l, p.Endereco, p.Telefones);
    }
    if (!l.rExtrai(3, "Veiculo").empty()) {
      TGravarVeiculo& v = r.Veiculo;
      v.Placa = Texto(l, "Placa");
      v.Renavam = Texto(l, "Renavam");
      v.Chassi = Texto(l, "Chassi");
      v.RNTRC = Texto(l, "RNTRC");
      v.NumeroDeEixos = Inteiro(l, "NumeroDeEixos");
      v.CodigoMunicipio = Inteiro(l, "CodigoMunicipio");
      v.Marca = Texto(l, "Marca");
      v.Modelo = Texto(l, "Modelo");
      v.AnoFabricacao = Inteiro(l, "AnoFabricacao");
      v.AnoModelo = Inteiro(l, "AnoModelo");
      v.Cor = Texto(l, "Cor");
      v.Tara = Inteiro(l, "Tara");
      v.CapacidadeKg = Inteiro(l, "CapacidadeKg");
      v.CapacidadeM3 = Inteiro(l, "CapacidadeM3");
      const std::string rodado = Texto(l, "TipoRodado");
      v.TipoRodado = rodado.empty() ? trNaoAplicavel : StrToTipoRodado(rodado);
      const std::string carroceria = Texto(l, "TipoCarroceria");
      v.TipoCarroceria = carroceria.empty() ? tcNaoAplicavel : StrToTipoCarroceria(carroceria);
    }
    if (!l.rExtrai(3, "Motorista").empty()) {
      TGravarMotorista& m = r.Motorista;
      m.CPF = Texto(l, "CPF");
      m.Nome = Texto(l, "Nome");
      m.CNH = Texto(l, "CNH");
      m.DataNascimento = Data(l, dfe::tcDat, "DataNascimento");
      m.NomeDeSolteiraDaMae = Texto(l, "NomeDeSolteiraDaMae");
      EnderecoETelefones(l, m.Endereco, m.Telefones);
    }
    Mensagens(l, "DocumentoViagem", r.DocumentoViagem);
    Mensagens(l, "DocumentoPagamento", r.DocumentoPagamento);
    if (!l.rExtrai(3, "TipoCargas").empty()) {
      for (int i = 1; !l.rExtrai(4, "TipoCarga", "", i).empty(); ++i) {
        TConsultaTipoCargaCollectionItem& t = r.TipoCarga.New();
        t.Codigo = TextoInteiro(l, "CodigoTipoCarga");
        const std::string d = Texto(l, "DescricaoTipoCarga");
        t.Descricao = d.empty() ? tpNaoAplicavel : StrToTipoCarga(d);
      }
    }
    if (!l.rExtrai(3, "AlterarDataLiberacaoPagamentoResult").empty()) {
      TAlterarDataLiberacaoPagamento& a = r.AlterarDataLiberacaoPagamento;
      a.CodigoIdentificacaoOperacao = Texto(l, "CodigoIdentificacaoOperacao");
      a.IdPagamentoCliente = Texto(l, "IdPagamentoCliente");
      a.DataDeLiberacao = Data(l, dfe::tcDat, "DataLiberacao");
    }
    if (!l.rExtrai(3, "Excecao").empty()) {
      r.Mensagem = Texto(l, "Mensagem");
      r.Codigo = Texto(l, "Codigo");
    }
  } catch (const rtl::Exception&) {
    return false;  // what was stored before the failure stays
  }
  return true;
}

}  // namespace ciot
