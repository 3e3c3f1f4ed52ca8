-- The WhatsApp queue and its message templates.

-- status: "A" queued, "F" handed to the webhook, "C" cancelled. Rows go 30 days after `data`.
CREATE TABLE whatsap_disparo (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  data DATE,
  hora TIME,
  titulo VARCHAR(200),
  texto TEXT,
  status CHAR(1) DEFAULT 'A',
  cliente INT DEFAULT 0,
  movimento INT DEFAULT 0,
  empresa INT DEFAULT 0,
  usuario INT DEFAULT 0,
  tipo VARCHAR(50),
  validado CHAR(1) DEFAULT 'N',
  cliente_contato INT DEFAULT 0,
  KEY ix_whatsap_disparo_envio (empresa, status, data),
  KEY ix_whatsap_disparo_repetida (cliente, tipo, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A body may hold "#NOME", replaced by the client's name; produto 0 for kinds that do not
-- depend on a product.
CREATE TABLE whatsap_mensagem (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tipo VARCHAR(50) NOT NULL,
  produto INT NOT NULL DEFAULT 0,
  titulo VARCHAR(200),
  mensagem TEXT,
  KEY ix_whatsap_mensagem_tipo (tipo, produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
